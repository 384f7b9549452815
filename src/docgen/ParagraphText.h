#pragma once

#include "ReplyPiece.h"
#include "WordNames.h"

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

namespace zorvat::docgen {

/// The visible text of one paragraph as a single string, with a map back to the elements
/// that hold it. A word processor splits text into runs wherever formatting, spelling
/// marks, bookmarks or revision ids change, so a token typed in one go may lie in several
/// runs; here it is one substring. Tabs read as "\t", breaks as "\n", pictures and
/// other inline objects as U+FFFC, so tokens never join across them unnoticed.
///
/// Positions are byte offsets into text() as it was when the paragraph was read. Edits
/// must go from left to right; each edit leaves the text after it where text() says, so a
/// scan goes on without re-reading the paragraph.
class ParagraphText {
public:
    ParagraphText(pugi::xml_node paragraph, const WordNames &names);

    /// Reads another paragraph, keeping the buffers.
    void read(pugi::xml_node paragraph);

    pugi::xml_node paragraph() const { return m_paragraph; }
    /// UTF-8 text as read; edits do not change it.
    const std::string &text() const { return m_text; }

    /// Writes `pieces` in place of [from, to). The pieces take the run (and so the
    /// formatting) of the character at `from`. `from` must not lie before the end of an
    /// earlier edit. A paragraph break is written as an element named paragraphBreakMark
    /// in that run, for the caller to split the paragraph at.
    void replace(size_t from, size_t to, const std::vector<ReplyPiece> &pieces);
    /// The run that holds position `pos` (as read).
    pugi::xml_node runAt(size_t pos) const;
    /// Removes the text from `from` to the end of the paragraph.
    void removeFrom(size_t from);
    /// Where position `pos` (not before the end of the last edit) lies in the text the
    /// paragraph has now, i.e. in a ParagraphText read afresh.
    size_t currentOffset(size_t pos) const;

    /// Where the last replace() wrote when it was the usual edit, text of one w:t replaced
    /// by at most one piece of text: that w:t, and the new text's place in its character data.
    struct TextEdit {
        pugi::xml_node element;
        size_t offset = 0;
        size_t length = 0;
    };
    const std::optional<TextEdit> &lastTextEdit() const { return m_lastTextEdit; }

    /// The text of a w:t element (all its character data).
    static std::string elementText(pugi::xml_node node);
    /// Replaces the text of a w:t element, keeping blanks at its ends.
    static void setElementText(pugi::xml_node node, const std::string &text);
    static void setElementText(pugi::xml_node node, const char *text, size_t length);

    /// The element replace() writes for a paragraph break; it is no WordprocessingML name.
    static constexpr const char *paragraphBreakMark = "zorvat.paragraph-break";

private:
    struct Segment {
        pugi::xml_node node;
        size_t start = 0;
        size_t end = 0;
        // Offset of text() position `start` inside the node's current text; edits move it.
        std::ptrdiff_t shift = 0;
        bool isText = false;
    };

    void collect();
    void collectRun(pugi::xml_node run);
    void addSegment(pugi::xml_node node, const char *text, size_t length, bool isText);
    size_t segmentAt(size_t pos) const;
    size_t local(const Segment &segment, size_t pos) const;

    pugi::xml_node m_paragraph;
    const WordNames *m_names;
    std::string m_text;
    std::vector<Segment> m_segments;
    std::string m_value; // the new text of an element, reused
    std::optional<TextEdit> m_lastTextEdit;
};

} // namespace zorvat::docgen
