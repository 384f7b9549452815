#pragma once

#include "ParagraphText.h"
#include "WordNames.h"

#include <core/Result.h>

#include <QChar>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvat::docgen {

class TemplateDataProvider;

/// Fills the tokens of one WordprocessingML part (the document body, a header or a
/// footer) in a single pass from the top, asking a TemplateDataProvider for every answer,
/// and writes the result as it goes: the scan never returns to what lies before it, so
/// finished blocks of the body and finished rows of its tables are written out and freed
/// at once. Memory then follows the template, not the output.
class DocumentFiller {
public:
    DocumentFiller(TemplateDataProvider &provider, QChar startMarker, QChar endMarker);
    ~DocumentFiller();

    /// Fills the paragraphs under `root` (w:body, w:hdr or w:ftr) of `document` and writes
    /// the whole document to `writer`. An error from the provider stops the fill and comes
    /// back here; so does a cancellation. What was written by then is to be discarded.
    Status fill(pugi::xml_document &document, pugi::xml_node root, pugi::xml_writer &writer);
    bool wasCancelled() const { return m_cancelled; }
    /// Repeated rows are written from the XML their first copies recorded (see RecordedRow),
    /// also in a table nested in the copy of a repeated row, which is then written out as the
    /// scan goes (see mayOpen()); off, every record is copied and filled, and only the body
    /// and its own tables are written as the scan goes: the same document, slower.
    void setRowReplay(bool on) { m_rowReplay = on; }
    /// After a fill that stopped at a start marker without an end marker: the text from
    /// that marker on (at most some 40 characters); empty otherwise.
    const QString &unclosedToken() const { return m_unclosedToken; }

private:
    struct Position {
        pugi::xml_node paragraph;
        size_t offset = 0;
        size_t eraseLength = 0; // a token at `offset` to remove before scanning on
    };
    // A repetition in progress: `copy` (a row or a paragraph) is being filled; when the
    // scan leaves it, it goes on at the token in the template unit that follows.
    struct Frame {
        pugi::xml_node copy;
        pugi::xml_node templateParagraph;
        size_t offset = 0;
        // For a row: no T or t token is left in its own cells (outside tables nested in
        // it), so nothing will copy or remove it whole: its finished part may be written.
        std::optional<bool> settled;
    };
    enum class Kind { Plain, B, D, F, P, T, t, W };

    std::optional<Position> processParagraph(ParagraphText &text, size_t pos);
    std::optional<Position> advanceFrom(pugi::xml_node node);
    pugi::xml_node firstParagraphInside(pugi::xml_node container) const;
    bool isParagraph(const pugi::xml_node &node) const;
    bool isContainer(const pugi::xml_node &node) const;
    pugi::xml_node enclosingRow(pugi::xml_node paragraph) const;
    bool callFailed();
    QString tokenText(std::string_view content, bool command);

    void writeReply(ParagraphText &text, size_t begin, size_t tokenEnd, const QString &reply);
    // Splits the paragraphs in `node` at the paragraph breaks replies left in them.
    void splitBreaksIn(pugi::xml_node node);
    // Calls `visit` on each paragraph in `container` in document order (in tables in it
    // too when `intoTables`); `visit` gives the node to go on after (the paragraph, or the
    // last part it was split into), or an empty node to stop.
    template <typename Visit>
    void forEachParagraph(pugi::xml_node container, bool intoTables, Visit visit) const;
    // Splits one paragraph at its breaks; the last part.
    pugi::xml_node splitAtBreaks(pugi::xml_node paragraph);
    size_t removeBlock(ParagraphText &text, size_t begin, size_t tokenEnd);
    Position repeatUnit(const ParagraphText &text, pugi::xml_node unit, size_t begin, size_t tokenEnd);
    void appendNestedCopy(pugi::xml_node row);
    std::optional<Position> removeRow(pugi::xml_node row);
    std::optional<Position> removeParagraph(pugi::xml_node paragraph);
    void clearParagraph(pugi::xml_node paragraph);
    void dropFramesInside(pugi::xml_node removed);
    void forgetTemplate(pugi::xml_node removed);

    // ---- rows written from their recorded XML
    enum class RowFill { Written, NotReplayable, Stopped };
    bool mayRecordRow(pugi::xml_node row) const;
    void recordReply(const ParagraphText &text, Kind kind, const QString &argument, bool replied);
    void finishRecording(pugi::xml_node copy);
    RowFill fillRecordedRow(pugi::xml_node row);
    bool adoptRecording(pugi::xml_node row);

    bool withinCopyLimit(pugi::xml_node unit, bool repeatedTemplate);
    void flushBefore(pugi::xml_node paragraph);
    bool mayOpen(size_t level);
    bool isSettledCopy(pugi::xml_node row);
    void closeOpenAbove(size_t keep);
    void open(pugi::xml_node element);
    bool isOpen(const pugi::xml_node &element) const;
    void writeAndRemove(pugi::xml_node node);
    void forgetTemplatesIn(pugi::xml_node written);
    void finish();

    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    TemplateDataProvider &m_provider;
    // The text of each token as the provider is asked it: its argument for a command.
    std::unordered_map<std::string, QString, TextHash, std::equal_to<>> m_tokenTexts;
    std::string m_start;
    std::string m_end;
    std::string m_closing;
    std::unique_ptr<WordNames> m_names;
    pugi::xml_node m_root;
    pugi::xml_document *m_document = nullptr;
    pugi::xml_writer *m_writer = nullptr;
    // Elements whose start tag is written, outermost first: the document element, the
    // body, then along the way down to the paragraph being scanned: a table whose first
    // rows are written and, within the copy of a repeated row, the row, its cell and a
    // table in it (see mayOpen()).
    std::vector<pugi::xml_node> m_open;
    // For each open element, a copy of its properties and grid when it is a table (kept in
    // m_openTableLooks), else an empty node.
    std::vector<pugi::xml_node> m_looks;
    pugi::xml_document m_openTableLooks;
    std::vector<pugi::xml_node> m_path; // reused by flushBefore()
    size_t m_innermostTable = 0;        // the level of the innermost table in m_path
    std::vector<Frame> m_frames;
    // Containers known to hold no closing token after the place a search failed,
    // valid while no node has been removed since (a freed node's address may come back).
    QHash<const void *, quint64> m_noClosingToken;
    quint64 m_removals = 0;
    quint64 m_writtenRemovals = 0; // of those, nodes written out and freed
    // The nodes and paragraph breaks of the template last repeated, while no node has
    // been removed since.
    struct UnitCount {
        pugi::xml_node unit;
        quint64 removals = 0;
        size_t nodes = 0;
        size_t breaks = 0;
    };
    UnitCount m_lastTemplateCount;
    size_t m_copiedNodes = 0; // nodes copied by repetitions and not yet written out
    size_t m_pendingBreaks = 0; // paragraph breaks written by replies and not yet split
    // A repeated row of a table of the body whose copy held only plain and field tokens,
    // each reply written into one w:t: the copy's XML around the replies is kept, and each
    // further record is that XML with its own replies, written out at once with no copy
    // made. Valid while nothing has been removed since (the row's address is the row).
    struct ReplyPlace {
        Kind kind = Kind::Plain;
        QString argument;
        pugi::xml_node element; // while recording: the w:t the reply went into
        size_t offset = 0;
        size_t length = 0;
        bool blanksMatter = false; // a w:t without xml:space that holds only this reply
    };
    struct RecordedRow {
        pugi::xml_node unit;
        quint64 removals = 0;
        bool replayable = false; // false: this row is filled by copying
        std::vector<ReplyPlace> places;
        std::vector<std::string> xml; // around the replies: one more than the places
    };
    pugi::xml_document m_recordedTemplate; // the recorded row's template, as it was
    // A template row found unlike the recorded one, while nothing has been removed since.
    struct TemplateSeen {
        const void *unit = nullptr;
        quint64 removals = 0;
    };
    TemplateSeen m_unlikeRecorded;
    bool m_rowReplay = true;
    RecordedRow m_recordedRow;
    pugi::xml_node m_recordingCopy; // the copy being recorded, while its record is filled
    std::vector<ReplyPlace> m_recordingSlots;
    bool m_recordingValid = false;
    // Replies a replay already asked before it met one it cannot write: the copy filled
    // instead takes them in order rather than asking again.
    std::vector<std::pair<QString, std::optional<QString>>> m_replies;
    size_t m_nextReply = 0;
    struct RecordAttempts {
        const void *unit = nullptr;
        int count = 0;
    };
    RecordAttempts m_recordAttempts;
    std::string m_rowXml; // reused
    // The paragraph being scanned has no closing token after the last D searched it.
    bool m_noClosingInParagraph = false;
    Status m_status;
    bool m_stopped = false;
    bool m_cancelled = false;
    QString m_unclosedToken;
};

} // namespace zorvat::docgen
