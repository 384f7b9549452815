#include "DocumentFiller.h"

#include "Messages.h"
#include "TemplateDataProvider.h"

#include <core/TextHelpers.h>

#include <algorithm>
#include <cstring>

namespace zorvat::docgen {

namespace {

// The command word of P, T and t is cut to this many characters.
constexpr qsizetype maxCommandLength = 255;
// Copies that are not yet written out may hold this many nodes (some 600 MB). Filled rows
// of a table in the body are written as the scan goes, so only repetitions nested in one
// row or cell count up here; reaching it means a repetition keeps copying itself.
constexpr size_t maxCopyNodes = 10000000;

// `node` is `container` or lies in it.
bool within(pugi::xml_node node, const pugi::xml_node &container)
{
    for (; node; node = node.parent())
        if (node == container)
            return true;
    return false;
}

bool named(const pugi::xml_node &node, const std::string &name)
{
    return std::strcmp(node.name(), name.c_str()) == 0;
}

bool is(const char *name, const std::string &expected)
{
    return std::strcmp(name, expected.c_str()) == 0;
}

// The argument of a command token: the text after the letter and its blank, cut to 255
// characters, without blanks at its ends.
QString commandArgument(const char *text, size_t length)
{
    // 255 bytes are at most 255 characters: trimmed as bytes, converted once.
    if (length <= 255) {
        while (length > 0 && *text == ' ') {
            ++text;
            --length;
        }
        while (length > 0 && text[length - 1] == ' ')
            --length;
        return QString::fromUtf8(text, qsizetype(length));
    }
    return trimSpaces(QString::fromUtf8(text, qsizetype(length)));
}

// The text of a paragraph from `from` on, as a message quotes it.
QString excerpt(const std::string &text, size_t from)
{
    constexpr qsizetype maxLength = 40;
    const QString rest = QString::fromUtf8(text.data() + from, qsizetype(text.size() - from));
    if (rest.size() <= maxLength)
        return rest;
    qsizetype cut = maxLength;
    if (rest.at(cut - 1).isHighSurrogate())
        --cut;
    return rest.left(cut) + QChar(0x2026);
}

} // namespace

DocumentFiller::DocumentFiller(TemplateDataProvider &provider, QChar startMarker, QChar endMarker)
    : m_provider(provider),
      m_start(QString(startMarker).toStdString()),
      m_end(QString(endMarker).toStdString()),
      m_closing(m_start + "D END" + m_end)
{
}

DocumentFiller::~DocumentFiller() = default;

Status DocumentFiller::fill(pugi::xml_document &document, pugi::xml_node root, pugi::xml_writer &writer)
{
    m_document = &document;
    m_writer = &writer;
    m_open.clear();
    m_looks.clear();
    m_openTableLooks.reset();
    m_root = root;
    pugi::xml_node top = root;
    while (top.parent() && top.parent().type() == pugi::node_element)
        top = top.parent();
    m_names = std::make_unique<WordNames>(top);
    m_frames.clear();
    m_noClosingToken.clear();
    m_lastTemplateCount = {};
    m_copiedNodes = 0;
    m_pendingBreaks = 0;
    m_status = Status::ok();
    m_stopped = false;
    m_cancelled = false;
    m_unclosedToken.clear();
    m_recordedRow = {};
    m_recordedTemplate.reset();
    m_unlikeRecorded = {};
    m_recordingCopy = {};
    m_recordingSlots.clear();
    m_recordingValid = false;
    m_recordAttempts = {};
    m_replies.clear();
    m_nextReply = 0;

    std::optional<Position> position;
    if (pugi::xml_node first = firstParagraphInside(root))
        position = Position{first};
    ParagraphText text(pugi::xml_node(), *m_names);
    while (position && !m_stopped) {
        flushBefore(position->paragraph);
        text.read(position->paragraph);
        size_t from = position->offset;
        if (position->eraseLength > 0) {
            text.replace(from, from + position->eraseLength, {});
            from += position->eraseLength;
        }
        position = processParagraph(text, from);
    }
    if (m_status)
        finish();
    return m_status;
}

QString DocumentFiller::tokenText(std::string_view content, bool command)
{
    if (auto known = m_tokenTexts.find(content); known != m_tokenTexts.end())
        return known->second;
    // Bounded: a template has a few hundred tokens, replies that hold markers could add more.
    if (m_tokenTexts.size() >= 4096)
        m_tokenTexts.clear();
    const QString text = command ? commandArgument(content.data() + 2, content.size() - 2)
                                 : QString::fromUtf8(content.data(), qsizetype(content.size()));
    m_tokenTexts.emplace(std::string(content), text);
    return text;
}

bool DocumentFiller::callFailed()
{
    if (!m_provider.hasFailed())
        return false;
    m_status = m_provider.takeFailure();
    m_stopped = true;
    return true;
}

std::optional<DocumentFiller::Position> DocumentFiller::processParagraph(ParagraphText &text, size_t pos)
{
    m_noClosingInParagraph = false;
    while (true) {
        const std::string &s = text.text();
        const size_t begin = s.find(m_start, pos);
        if (begin == std::string::npos)
            return advanceFrom(text.paragraph());
        const size_t close = s.find(m_end, begin + m_start.size());
        if (close == std::string::npos) {
            // A start marker without an end marker: the rest stays as it is, and the
            // template's author is told where.
            m_unclosedToken = excerpt(s, begin);
            m_stopped = true;
            return std::nullopt;
        }
        const size_t tokenEnd = close + m_end.size();
        if (m_provider.isCancelRequested()) {
            m_cancelled = true;
            m_stopped = true;
            m_status = Error{messages::cancelled()};
            return std::nullopt;
        }

        // The kind is read from the bytes: a command letter and a blank are ASCII.
        const char *const content = s.data() + begin + m_start.size();
        const size_t contentLength = close - begin - m_start.size();
        Kind kind = Kind::Plain;
        if (contentLength >= 2 && content[1] == ' ') {
            switch (content[0]) {
            case 'B': kind = Kind::B; break;
            case 'D': kind = Kind::D; break;
            case 'F': kind = Kind::F; break;
            case 'P': kind = Kind::P; break;
            case 'T': kind = Kind::T; break;
            case 't': kind = Kind::t; break;
            case 'W': kind = Kind::W; break;
            default: break;
            }
        }

        // A token's text is converted once: lists ask the same tokens on every row.
        const QString argument = tokenText(std::string_view(content, contentLength), kind != Kind::Plain);
        const bool recording = m_recordingValid && !m_frames.empty() && m_frames.back().copy == m_recordingCopy;
        if (kind == Kind::Plain || kind == Kind::F) {
            std::optional<QString> reply;
            if (m_nextReply < m_replies.size() && m_replies[m_nextReply].first == argument) {
                // Asked already, by the replay of a row that could not write this record.
                reply = std::move(m_replies[m_nextReply++].second);
            } else {
                m_replies.clear();
                m_nextReply = 0;
                if (kind == Kind::F) {
                    m_provider.commandTokenFound();
                    if (callFailed())
                        return std::nullopt;
                    reply = m_provider.fieldValue(argument);
                } else {
                    reply = m_provider.tokenValue(argument);
                }
                if (callFailed())
                    return std::nullopt;
            }
            if (reply)
                writeReply(text, begin, tokenEnd, *reply);
            if (recording)
                recordReply(text, kind, argument, reply.has_value());
            pos = tokenEnd;
            continue;
        }
        if (recording)
            m_recordingValid = false;

        m_provider.commandTokenFound();
        if (callFailed())
            return std::nullopt;

        switch (kind) {
        case Kind::W: {
            // Only the reply "NOT FOUND" is written; any other leaves the token.
            const std::optional<QString> reply = m_provider.tokenValue(argument);
            if (callFailed())
                return std::nullopt;
            if (reply && *reply == QLatin1String("NOT FOUND"))
                text.replace(begin, tokenEnd, ReplyPiece::fromReply(*reply));
            pos = tokenEnd;
            break;
        }
        case Kind::B:
            text.replace(begin, tokenEnd, {ReplyPiece{ReplyPiece::Kind::PageBreak, {}}});
            pos = tokenEnd;
            break;
        case Kind::D: {
            std::optional<bool> answer;
            if (argument != QLatin1String("END")) {
                answer = m_provider.condition(argument);
                if (callFailed())
                    return std::nullopt;
            }
            if (answer.value_or(false)) {
                pos = removeBlock(text, begin, tokenEnd);
            } else {
                text.replace(begin, tokenEnd, {});
                pos = tokenEnd;
            }
            break;
        }
        case Kind::P:
        case Kind::T:
        case Kind::t: {
            const qsizetype blank = argument.indexOf(QLatin1Char(' '));
            const QString source = blank < 0 ? argument : argument.left(blank);
            const QString command = blank < 0 ? QString() : argument.mid(blank + 1).left(maxCommandLength);
            const std::optional<bool> answer = m_provider.rowCommand(source, command);
            if (callFailed())
                return std::nullopt;
            if (!answer) {
                text.replace(begin, tokenEnd, {});
                pos = tokenEnd;
                break;
            }
            const pugi::xml_node row = kind == Kind::P ? pugi::xml_node() : enclosingRow(text.paragraph());
            if (*answer) {
                if (row && kind == Kind::T) {
                    switch (fillRecordedRow(row)) {
                    case RowFill::Written: // written out: on to the next record
                        pos = begin;
                        continue;
                    case RowFill::Stopped:
                        return std::nullopt;
                    case RowFill::NotReplayable:
                        break;
                    }
                }
                // A repeated unit is the same template each time its token comes round again;
                // a row copied by t goes on being filled after the copy.
                if (!withinCopyLimit(row ? row : text.paragraph(), !(row && kind == Kind::t)))
                    return std::nullopt;
                if (row && kind == Kind::t) {
                    appendNestedCopy(row);
                    text.replace(begin, tokenEnd, {});
                    pos = tokenEnd;
                    break;
                }
                const bool record = row && kind == Kind::T && mayRecordRow(row);
                const Position next = repeatUnit(text, row ? row : text.paragraph(), begin, tokenEnd);
                if (record) {
                    m_recordingCopy = m_frames.back().copy;
                    m_recordingSlots.clear();
                    m_recordingValid = true;
                }
                return next;
            }
            return row ? removeRow(row) : removeParagraph(text.paragraph());
        }
        case Kind::Plain:
        case Kind::F:
            break;
        }
    }
}

// ---- walking the document ------------------------------------------------------------

bool DocumentFiller::isParagraph(const pugi::xml_node &node) const
{
    return named(node, m_names->p);
}

bool DocumentFiller::isContainer(const pugi::xml_node &node) const
{
    const char *name = node.name();
    return is(name, m_names->tbl) || is(name, m_names->tr) || is(name, m_names->tc) || is(name, m_names->sdt)
        || is(name, m_names->sdtContent) || is(name, m_names->customXml);
}

pugi::xml_node DocumentFiller::firstParagraphInside(pugi::xml_node container) const
{
    pugi::xml_node node = container.first_child();
    while (node) {
        if (isParagraph(node))
            return node;
        if (isContainer(node) && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (!node || node == container)
                return {};
        }
        node = node.next_sibling();
    }
    return {};
}

std::optional<DocumentFiller::Position> DocumentFiller::advanceFrom(pugi::xml_node node)
{
    while (node) {
        if (!m_frames.empty() && node == m_frames.back().copy) {
            const Frame frame = m_frames.back();
            m_frames.pop_back();
            // Replies a replay asked belong to the copy just filled.
            m_replies.clear();
            m_nextReply = 0;
            if (frame.copy == m_recordingCopy)
                finishRecording(frame.copy);
            return Position{frame.templateParagraph, frame.offset};
        }
        if (node == m_root)
            return std::nullopt;
        for (pugi::xml_node sibling = node.next_sibling(); sibling; sibling = sibling.next_sibling()) {
            if (isParagraph(sibling))
                return Position{sibling};
            if (isContainer(sibling))
                if (pugi::xml_node first = firstParagraphInside(sibling))
                    return Position{first};
        }
        node = node.parent();
    }
    return std::nullopt;
}

pugi::xml_node DocumentFiller::enclosingRow(pugi::xml_node paragraph) const
{
    for (pugi::xml_node node = paragraph.parent(); node && node != m_root; node = node.parent())
        if (named(node, m_names->tr))
            return node;
    return {};
}

// ---- editing -------------------------------------------------------------------------

void DocumentFiller::writeReply(ParagraphText &text, size_t begin, size_t tokenEnd, const QString &reply)
{
    std::vector<ReplyPiece> pieces = ReplyPiece::fromReply(reply);
    const auto isBreak = [](const ReplyPiece &piece) { return piece.kind == ReplyPiece::Kind::ParagraphBreak; };
    const size_t breaks = size_t(std::count_if(pieces.begin(), pieces.end(), isBreak));
    if (breaks > 0) {
        if (text.runAt(begin).parent() != text.paragraph()) {
            // A run inside a hyperlink, a field or a content control: splitting the paragraph
            // would split those too, so the lines stay in one paragraph.
            for (ReplyPiece &piece : pieces)
                if (isBreak(piece))
                    piece.kind = ReplyPiece::Kind::LineBreak;
        } else {
            // The paragraph is split where it is written out (splitBreaksIn()): the scan and
            // the repetitions in progress keep seeing one paragraph.
            m_pendingBreaks += breaks;
        }
    }
    text.replace(begin, tokenEnd, pieces);
}

void DocumentFiller::splitBreaksIn(pugi::xml_node node)
{
    if (m_pendingBreaks == 0)
        return;
    if (isParagraph(node)) {
        splitAtBreaks(node);
        return;
    }
    forEachParagraph(node, true, [this](pugi::xml_node paragraph) { return splitAtBreaks(paragraph); });
}

template <typename Visit>
void DocumentFiller::forEachParagraph(pugi::xml_node container, bool intoTables, Visit visit) const
{
    pugi::xml_node current = container.first_child();
    while (current) {
        if (isParagraph(current)) {
            current = visit(current);
            if (!current)
                return;
        } else if (isContainer(current) && current.first_child() && (intoTables || !named(current, m_names->tbl))) {
            current = current.first_child();
            continue;
        }
        while (current != container && !current.next_sibling())
            current = current.parent();
        if (current == container)
            break;
        current = current.next_sibling();
    }
}

pugi::xml_node DocumentFiller::splitAtBreaks(pugi::xml_node paragraph)
{
    // Each break ends its paragraph as a word processor's Enter does: the new paragraph
    // has the same paragraph properties, the text after the break keeps its formatting,
    // and the section properties go with the paragraph mark, to the last part.
    while (m_pendingBreaks > 0) {
        pugi::xml_node run;
        pugi::xml_node mark;
        for (pugi::xml_node child = paragraph.first_child(); child && !mark; child = child.next_sibling()) {
            if (named(child, m_names->r)) {
                mark = child.child(ParagraphText::paragraphBreakMark);
                run = child;
            }
        }
        if (!mark)
            break;
        pugi::xml_node next = paragraph.parent().insert_child_after(m_names->p.c_str(), paragraph);
        if (pugi::xml_node properties = paragraph.child(m_names->pPr.c_str())) {
            next.append_copy(properties);
            if (pugi::xml_node section = properties.child(m_names->sectPr.c_str()))
                properties.remove_child(section);
        }
        pugi::xml_node nextRun = next.append_child(m_names->r.c_str());
        if (pugi::xml_node properties = run.child(m_names->rPr.c_str()))
            nextRun.append_copy(properties);
        while (pugi::xml_node after = mark.next_sibling())
            nextRun.append_move(after);
        run.remove_child(mark);
        while (pugi::xml_node after = run.next_sibling())
            next.append_move(after);
        --m_pendingBreaks;
        paragraph = next;
    }
    return paragraph;
}

size_t DocumentFiller::removeBlock(ParagraphText &text, size_t begin, size_t tokenEnd)
{
    if (!m_noClosingInParagraph) {
        const size_t inSame = text.text().find(m_closing, tokenEnd);
        if (inSame != std::string::npos) {
            text.replace(begin, inSame + m_closing.size(), {});
            return inSame + m_closing.size();
        }
        m_noClosingInParagraph = true;
    }

    // The closing token is looked for in the paragraphs that follow in the same text flow
    // (the body, a cell, a header); tables and content controls in between go whole.
    // Not reaching into another cell or out of one keeps every table well formed.
    pugi::xml_node start = text.paragraph();
    pugi::xml_node container = start.parent();
    const auto known = m_noClosingToken.constFind(container.internal_object());
    const bool searched = known != m_noClosingToken.cend() && *known == m_removals;
    pugi::xml_node end;
    size_t endAt = 0;
    if (!searched) {
        for (pugi::xml_node sibling = start.next_sibling(); sibling; sibling = sibling.next_sibling()) {
            if (!isParagraph(sibling))
                continue;
            const ParagraphText candidate(sibling, *m_names);
            const size_t at = candidate.text().find(m_closing);
            if (at != std::string::npos) {
                end = sibling;
                endAt = at + m_closing.size();
                break;
            }
        }
    }
    if (!end) {
        m_noClosingToken.insert(container.internal_object(), m_removals);
        text.replace(begin, tokenEnd, {});
        return tokenEnd;
    }

    text.removeFrom(begin);
    const size_t resume = ParagraphText(start, *m_names).text().size();
    for (pugi::xml_node node = start.next_sibling(); node && node != end;) {
        const pugi::xml_node next = node.next_sibling();
        forgetTemplate(node);
        container.remove_child(node);
        node = next;
    }
    ParagraphText(end, *m_names).replace(0, endAt, {});

    // The two paragraphs become one, with the paragraph properties of the later one
    // (its paragraph mark is the one that survives, as when a word processor deletes).
    forgetTemplate(end);
    if (pugi::xml_node own = start.child(m_names->pPr.c_str()))
        start.remove_child(own);
    if (pugi::xml_node theirs = end.child(m_names->pPr.c_str()))
        start.prepend_move(theirs);
    while (pugi::xml_node child = end.first_child())
        start.append_move(child);
    container.remove_child(end);
    ++m_removals;

    text = ParagraphText(start, *m_names);
    m_noClosingInParagraph = false;
    return resume;
}

DocumentFiller::Position DocumentFiller::repeatUnit(const ParagraphText &text, pugi::xml_node unit,
                                                    size_t begin, size_t tokenEnd)
{
    const pugi::xml_node paragraph = text.paragraph();
    const size_t offset = text.currentOffset(begin);

    // The way from the unit down to the token's paragraph, to find the same place in the copy.
    std::vector<size_t> path;
    for (pugi::xml_node node = paragraph; node != unit; node = node.parent()) {
        size_t index = 0;
        for (pugi::xml_node before = node.previous_sibling(); before; before = before.previous_sibling())
            ++index;
        path.push_back(index);
    }
    // The copy goes above and is filled now; the unit below keeps its token for the next record.
    const pugi::xml_node copy = unit.parent().insert_copy_before(unit, unit);
    pugi::xml_node target = copy;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        target = target.first_child();
        for (size_t i = 0; i < *it; ++i)
            target = target.next_sibling();
    }
    m_frames.push_back(Frame{copy, paragraph, offset});
    return Position{target, offset, tokenEnd - begin};
}

void DocumentFiller::appendNestedCopy(pugi::xml_node row)
{
    pugi::xml_node table = row.parent();
    while (table && !named(table, m_names->tbl))
        table = table.parent();
    if (!table)
        return;
    // The copy becomes a one-row table of the same look right after the table. (A word
    // processor pastes it into the next row; when that row is the template of a repeated
    // row, every further record would copy all earlier copies again: the document would
    // double with each record.)
    pugi::xml_node nested = table.parent().insert_child_after(m_names->tbl.c_str(), table);
    pugi::xml_node look = table;
    if (const auto open = std::find(m_open.begin(), m_open.end(), table); open != m_open.end())
        look = m_looks[size_t(open - m_open.begin())];
    if (pugi::xml_node properties = look.child(m_names->tblPr.c_str()))
        nested.append_copy(properties);
    if (pugi::xml_node grid = look.child(m_names->tblGrid.c_str()))
        nested.append_copy(grid);
    nested.append_copy(row);
}

std::optional<DocumentFiller::Position> DocumentFiller::removeRow(pugi::xml_node row)
{
    const std::optional<Position> next = advanceFrom(row);
    dropFramesInside(row);
    pugi::xml_node table = row.parent();
    while (table && !named(table, m_names->tbl))
        table = table.parent();
    // A template counted last stays counted when it lies outside what goes: a list nested
    // in the copy of a repeated row ends in every copy, and the row's template is not in it.
    const bool keepCount = m_lastTemplateCount.unit && m_lastTemplateCount.removals == m_removals - m_writtenRemovals
        && !within(m_lastTemplateCount.unit, table ? table : row);
    row.parent().remove_child(row);
    ++m_removals;
    // A table without rows is not a valid table: it goes with its last row (unless its
    // first rows are already written).
    if (table && !isOpen(table) && !table.child(m_names->tr.c_str()) && !table.child(m_names->sdt.c_str())
        && !table.child(m_names->customXml.c_str()))
        table.parent().remove_child(table);
    if (keepCount)
        m_lastTemplateCount.removals = m_removals - m_writtenRemovals;
    return next;
}

std::optional<DocumentFiller::Position> DocumentFiller::removeParagraph(pugi::xml_node paragraph)
{
    const std::optional<Position> next = advanceFrom(paragraph);
    // A cell must end with a paragraph, and a paragraph holding section properties carries
    // the page setup of its section: such a paragraph is emptied instead of removed.
    const pugi::xml_node properties = paragraph.child(m_names->pPr.c_str());
    bool keep = properties.child(m_names->sectPr.c_str());
    if (named(paragraph.parent(), m_names->tc) && !paragraph.next_sibling(m_names->p.c_str())) {
        // The last paragraph of a cell may go only when a paragraph comes right before it.
        pugi::xml_node before = paragraph.previous_sibling();
        while (before && !isParagraph(before) && !named(before, m_names->tbl) && !isContainer(before))
            before = before.previous_sibling();
        keep = keep || !isParagraph(before);
    }
    if (keep) {
        clearParagraph(paragraph);
    } else {
        dropFramesInside(paragraph);
        paragraph.parent().remove_child(paragraph);
        ++m_removals;
    }
    return next;
}

void DocumentFiller::clearParagraph(pugi::xml_node paragraph)
{
    for (pugi::xml_node child = paragraph.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (!named(child, m_names->pPr))
            paragraph.remove_child(child);
        child = next;
    }
    ++m_removals;
}

void DocumentFiller::dropFramesInside(pugi::xml_node removed)
{
    // Wherever they are in the stack: a repetition whose copy or template goes ends with it.
    // (Repetitions do not always nest: a row repeated from inside a repeated paragraph
    // copies that paragraph's template along.)
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (within(it->copy, removed) || within(it->templateParagraph, removed)) {
            if (it->copy == m_recordingCopy) {
                m_recordingCopy = {};
                m_recordingValid = false;
            }
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}

void DocumentFiller::forgetTemplate(pugi::xml_node removed)
{
    // A conditional block that reaches past a repeated paragraph takes its template with
    // it; the repetition then ends, as nothing is left to repeat.
    dropFramesInside(removed);
}

bool DocumentFiller::withinCopyLimit(pugi::xml_node unit, bool repeatedTemplate)
{
    // Counting costs what copying costs, so the fill stays linear in its output.
    // Paragraph breaks in the unit are copied with it and must be split too.
    // A template is counted once: between two of its copies only its copies are filled,
    // and a removal (which could free it) makes it counted again. What is written out lies
    // before the scan, and a template is removed when its repetition ends.
    UnitCount &known = m_lastTemplateCount;
    const quint64 removals = m_removals - m_writtenRemovals;
    if (!repeatedTemplate || known.unit != unit || known.removals != removals) {
        size_t count = 0;
        size_t breaks = 0;
        pugi::xml_node node = unit;
        while (true) {
            if (++count + m_copiedNodes > maxCopyNodes) {
                m_status = Error{messages::runawayRepetition()};
                m_stopped = true;
                return false;
            }
            const char *name = node.name();
            if (name[0] == ParagraphText::paragraphBreakMark[0] && std::strcmp(name, ParagraphText::paragraphBreakMark) == 0)
                ++breaks;
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
            pugi::xml_node next;
            while (node != unit && !(next = node.next_sibling()))
                node = node.parent();
            if (node == unit)
                break;
            node = next;
        }
        known = repeatedTemplate ? UnitCount{unit, removals, count, breaks} : UnitCount{};
        m_pendingBreaks += breaks;
        m_copiedNodes += count;
        return true;
    }
    if (known.nodes + m_copiedNodes > maxCopyNodes) {
        m_status = Error{messages::runawayRepetition()};
        m_stopped = true;
        return false;
    }
    m_pendingBreaks += known.breaks;
    m_copiedNodes += known.nodes;
    return true;
}

// ---- rows written from their recorded XML -------------------------------------------------

namespace {

constexpr unsigned outputFlags = pugi::format_raw | pugi::format_no_declaration;

// Collects what pugixml prints.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void *data, size_t size) override { text.append(static_cast<const char *>(data), size); }
};

// Character data as pugixml escapes it (replies recorded are free of control characters).
void appendEscapedText(std::string &out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

// Stands for the reply of place `index` while the recorded copy is printed: a control
// character, which no text of a document holds and which pugixml prints as "&#01;".
std::string replyMarker(size_t index)
{
    return '\x01' + std::to_string(index) + '\x02';
}

std::string printedMarker(size_t index)
{
    return "&#01;" + std::to_string(index) + "&#02;";
}

// The same elements, attributes and text in the same order: the two print the same.
bool sameTree(const pugi::xml_node &a, const pugi::xml_node &b)
{
    if (a.type() != b.type() || std::strcmp(a.name(), b.name()) != 0 || std::strcmp(a.value(), b.value()) != 0)
        return false;
    pugi::xml_attribute x = a.first_attribute();
    pugi::xml_attribute y = b.first_attribute();
    for (; x && y; x = x.next_attribute(), y = y.next_attribute())
        if (std::strcmp(x.name(), y.name()) != 0 || std::strcmp(x.value(), y.value()) != 0)
            return false;
    if (x || y)
        return false;
    pugi::xml_node i = a.first_child();
    pugi::xml_node j = b.first_child();
    for (; i && j; i = i.next_sibling(), j = j.next_sibling())
        if (!sameTree(i, j))
            return false;
    return !i && !j;
}

// A row that keeps failing to record (replies that are not plain text on every record,
// a structure it cannot replay) is filled by copying after this many tries.
constexpr int maxRecordAttempts = 8;

} // namespace

bool DocumentFiller::mayRecordRow(pugi::xml_node row) const
{
    // Only a row whose table is being written out as the scan goes (a table of the body,
    // or one nested in the open copy of a repeated row) can be written as its record is
    // filled: other copies stay in the document until what holds them is written.
    if (!m_replies.empty() || !m_rowReplay)
        return false;
    const pugi::xml_node table = row.parent();
    if (!table || !named(table, m_names->tbl))
        return false;
    if (table.parent() == m_root ? !m_frames.empty() : !isOpen(table))
        return false;
    for (const Frame &frame : m_frames)
        if (!isOpen(frame.copy))
            return false;
    return m_recordAttempts.unit != row.internal_object() || m_recordAttempts.count < maxRecordAttempts;
}

void DocumentFiller::recordReply(const ParagraphText &text, Kind kind, const QString &argument, bool replied)
{
    const std::optional<ParagraphText::TextEdit> &edit = text.lastTextEdit();
    if (!replied || !edit) {
        m_recordingValid = false;
        return;
    }
    m_recordingSlots.push_back({kind, argument, edit->element, edit->offset, edit->length});
}

void DocumentFiller::finishRecording(pugi::xml_node copy)
{
    const bool valid = m_recordingValid;
    m_recordingCopy = {};
    m_recordingValid = false;
    std::vector<ReplyPlace> places = std::move(m_recordingSlots);
    m_recordingSlots.clear();

    pugi::xml_node table = copy.parent();
    const pugi::xml_node row = copy.next_sibling(); // the template follows its copy
    if (!row || m_open.empty() || m_open.back() != table || table.first_child() != copy)
        return; // not yet written up to the copy: written the usual way
    if (m_recordAttempts.unit != row.internal_object())
        m_recordAttempts = {row.internal_object(), 0};
    ++m_recordAttempts.count;
    if (!valid || m_pendingBreaks != 0)
        return;
    // A w:t with more than its text inside is rewritten by replies. A reply with a blank at
    // an end adds xml:space to a w:t without it: such a w:t is replayed only when the reply
    // is its whole text, and not for a reply with a blank at an end.
    for (size_t i = 0; i < places.size(); ++i) {
        ReplyPlace &place = places[i];
        const pugi::xml_node data = place.element.first_child();
        if (!data || data.next_sibling() || data.type() != pugi::node_pcdata)
            return;
        const size_t length = std::strlen(data.value());
        if (place.offset + place.length > length)
            return;
        if (!place.element.attribute("xml:space")) {
            const bool alone = (i == 0 || places[i - 1].element != place.element)
                && (i + 1 == places.size() || places[i + 1].element != place.element);
            if (!alone || place.offset != 0 || place.length != length)
                return;
            place.blanksMatter = true;
        }
    }

    StringWriter written;
    copy.print(written, "", outputFlags, pugi::encoding_utf8);
    // The same with a marker in place of each reply; the replies as written.
    std::vector<std::string> replies(places.size());
    std::vector<std::pair<pugi::xml_node, std::string>> originals;
    for (size_t i = places.size(); i-- > 0;) { // right to left: offsets to the left stay put
        const ReplyPlace &place = places[i];
        pugi::xml_node data = place.element.first_child();
        if (originals.empty() || originals.back().first != place.element)
            originals.emplace_back(place.element, data.value());
        std::string value = data.value();
        replies[i] = value.substr(place.offset, place.length);
        value.replace(place.offset, place.length, replyMarker(i));
        data.set_value(value.c_str(), value.size());
    }
    StringWriter marked;
    copy.print(marked, "", outputFlags, pugi::encoding_utf8);
    for (const auto &[element, value] : originals)
        element.first_child().set_value(value.c_str(), value.size());

    std::vector<std::string> xml;
    size_t from = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        const std::string marker = printedMarker(i);
        const size_t at = marked.text.find("&#01;", from);
        if (at == std::string::npos || marked.text.compare(at, marker.size(), marker) != 0)
            return;
        xml.emplace_back(marked.text, from, at - from);
        from = at + marker.size();
    }
    if (marked.text.find("&#01;", from) != std::string::npos)
        return;
    xml.emplace_back(marked.text, from);
    // Replayed with this record's replies, the XML must be what the copy prints.
    std::string replayed = xml.front();
    for (size_t i = 0; i < places.size(); ++i) {
        appendEscapedText(replayed, replies[i]);
        replayed += xml[i + 1];
    }
    if (replayed != written.text)
        return;

    m_writer->write(written.text.data(), written.text.size());
    table.remove_child(copy);
    ++m_removals;
    ++m_writtenRemovals;
    m_copiedNodes = 0;
    for (ReplyPlace &place : places)
        place.element = {};
    m_recordedRow = RecordedRow{row, m_removals - m_writtenRemovals, true, std::move(places), std::move(xml)};
    m_recordedTemplate.reset();
    m_recordedTemplate.append_copy(row);
}

bool DocumentFiller::adoptRecording(pugi::xml_node row)
{
    // The same template row elsewhere (in the next copy of the row that holds its table)
    // fills the same way: what was recorded serves it too, once its table is written up
    // to it. Another template row is compared once.
    const pugi::xml_node table = row.parent();
    if (!isOpen(table) || table.first_child() != row)
        return false;
    const quint64 removals = m_removals - m_writtenRemovals;
    if (m_unlikeRecorded.unit == row.internal_object() && m_unlikeRecorded.removals == removals)
        return false;
    if (!sameTree(row, m_recordedTemplate.first_child())) {
        m_unlikeRecorded = {row.internal_object(), removals};
        return false;
    }
    m_recordedRow.unit = row;
    m_recordedRow.removals = removals;
    return true;
}

DocumentFiller::RowFill DocumentFiller::fillRecordedRow(pugi::xml_node row)
{
    const RecordedRow &recorded = m_recordedRow;
    // What is written out lies before the scan; the row itself goes only when its list
    // ends, with a removal that is not a write (as for the copy limit).
    if (!recorded.replayable || !m_replies.empty())
        return RowFill::NotReplayable;
    if ((recorded.unit != row || recorded.removals != m_removals - m_writtenRemovals) && !adoptRecording(row))
        return RowFill::NotReplayable;
    std::string &out = m_rowXml;
    out = recorded.xml.front();
    for (size_t i = 0; i < recorded.places.size(); ++i) {
        // What the scan does before each token of a copy.
        if (m_provider.isCancelRequested()) {
            m_cancelled = true;
            m_stopped = true;
            m_status = Error{messages::cancelled()};
            return RowFill::Stopped;
        }
        const ReplyPlace &place = recorded.places[i];
        std::optional<QString> reply;
        if (place.kind == Kind::F) {
            m_provider.commandTokenFound();
            if (callFailed())
                return RowFill::Stopped;
            reply = m_provider.fieldValue(place.argument);
        } else {
            reply = m_provider.tokenValue(place.argument);
        }
        if (callFailed())
            return RowFill::Stopped;
        const bool written = reply && !(place.blanksMatter && (reply->startsWith(QLatin1Char(' ')) || reply->endsWith(QLatin1Char(' '))))
            && ReplyPiece::appendAsXmlText(*reply, out);
        m_replies.emplace_back(place.argument, std::move(reply));
        if (!written) {
            // A reply that is no plain text: this record is filled in a copy, with the
            // replies asked so far.
            m_nextReply = 0;
            return RowFill::NotReplayable;
        }
        out += recorded.xml[i + 1];
    }
    m_replies.clear();
    m_writer->write(out.data(), out.size());
    return RowFill::Written;
}

// ---- writing as the scan goes -----------------------------------------------------------

namespace {

void writeEscapedAttribute(std::string &out, const char *value)
{
    for (const char *c = value; *c; ++c) {
        switch (*c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += *c;
        }
    }
}

} // namespace

bool DocumentFiller::isOpen(const pugi::xml_node &element) const
{
    for (const pugi::xml_node &node : m_open)
        if (node == element)
            return true;
    return false;
}

void DocumentFiller::open(pugi::xml_node element)
{
    if (m_open.empty()) {
        // What comes before the document element: the XML declaration, comments.
        for (pugi::xml_node node = m_document->first_child(); node && node != element; node = node.next_sibling())
            node.print(*m_writer, "", outputFlags, pugi::encoding_utf8);
    }
    std::string tag = "<";
    tag += element.name();
    for (const pugi::xml_attribute &attribute : element.attributes()) {
        tag += ' ';
        tag += attribute.name();
        tag += "=\"";
        writeEscapedAttribute(tag, attribute.value());
        tag += '"';
    }
    tag += '>';
    m_writer->write(tag.data(), tag.size());
    m_open.push_back(element);
    // A table's properties and grid are written with its first rows; a row copied in place
    // after it (t) still takes them.
    pugi::xml_node look;
    if (named(element, m_names->tbl)) {
        look = m_openTableLooks.append_child(m_names->tbl.c_str());
        if (pugi::xml_node properties = element.child(m_names->tblPr.c_str()))
            look.append_copy(properties);
        if (pugi::xml_node grid = element.child(m_names->tblGrid.c_str()))
            look.append_copy(grid);
    }
    m_looks.push_back(look);
}

void DocumentFiller::forgetTemplatesIn(pugi::xml_node written)
{
    // A template is known by its address while nothing but written nodes has been freed:
    // one whose list ended is removed, not written. Should one be written all the same
    // (its token no longer answered), it is forgotten before its node is freed.
    const quint64 removals = m_removals - m_writtenRemovals;
    if (m_lastTemplateCount.unit && m_lastTemplateCount.removals == removals && within(m_lastTemplateCount.unit, written))
        m_lastTemplateCount = {};
    if (m_recordedRow.unit && m_recordedRow.removals == removals && within(m_recordedRow.unit, written))
        m_recordedRow.unit = {};
}

void DocumentFiller::writeAndRemove(pugi::xml_node node)
{
    forgetTemplatesIn(node);
    splitBreaksIn(node);
    node.print(*m_writer, "", outputFlags, pugi::encoding_utf8);
    // Freed cells may come back at the same address as new ones (see m_noClosingToken).
    if (!isParagraph(node)) {
        ++m_removals;
        ++m_writtenRemovals;
    }
    node.parent().remove_child(node);
}

void DocumentFiller::flushBefore(pugi::xml_node paragraph)
{
    // The way down from the root: m_path[0] is the block of the root that holds the
    // paragraph, the last is the paragraph.
    std::vector<pugi::xml_node> &path = m_path;
    path.clear();
    pugi::xml_node node = paragraph;
    size_t tableHeight = 0; // of the innermost table on the way, counted up from the paragraph
    for (; node && node != m_root; node = node.parent()) {
        if (tableHeight == 0 && named(node, m_names->tbl))
            tableHeight = path.size();
        path.push_back(node);
    }
    if (!node || path.empty())
        return;
    std::reverse(path.begin(), path.end());
    m_innermostTable = tableHeight == 0 ? std::string::npos : path.size() - 1 - tableHeight;
    const pugi::xml_node block = path.front();
    const pugi::xml_node row = path.size() > 1 ? path[1] : pugi::xml_node();
    if (block.previous_sibling() || (row && row.previous_sibling(m_names->tr.c_str())))
        m_copiedNodes = 0; // what was copied before is being written out

    if (m_open.empty()) {
        pugi::xml_node top = m_root;
        while (top.parent() && top.parent().type() == pugi::node_element)
            top = top.parent();
        open(top);
        if (m_root != top) {
            while (top.first_child() != m_root)
                writeAndRemove(top.first_child());
            open(m_root);
        }
    }
    // m_open[base + i] is path[i] while the two agree.
    const size_t base = m_open.front() == m_root ? 1 : 2;

    // Open elements off the way are finished (the scan only goes forward): the rest of
    // each, then its end tag.
    size_t agreeing = 0;
    while (base + agreeing < m_open.size() && agreeing < path.size() && m_open[base + agreeing] == path[agreeing])
        ++agreeing;
    closeOpenAbove(base + agreeing);

    // Down the way, in each open element what lies before the way is finished. The
    // paragraph's own neighbours in a cell stay until the cell is written: whether the
    // paragraph may be removed depends on what comes right before it.
    for (size_t level = 0; level < path.size(); ++level) {
        const bool paragraphLevel = level + 1 == path.size();
        if (level > 0 && (paragraphLevel || m_open.size() < base + level))
            break; // the paragraph's neighbours, or a parent that is not open
        const pugi::xml_node parent = level == 0 ? m_root : path[level - 1];
        while (parent.first_child() != path[level])
            writeAndRemove(parent.first_child());
        if (paragraphLevel)
            break;
        if (m_open.size() > base + level)
            continue; // open already
        if (!mayOpen(level))
            break;
        open(path[level]);
    }
}

bool DocumentFiller::mayOpen(size_t level)
{
    const std::vector<pugi::xml_node> &path = m_path;
    const pugi::xml_node node = path[level];
    // Below the innermost table on the way nothing is opened: nothing there is written
    // out before its row is.
    if (m_innermostTable == std::string::npos || level > m_innermostTable)
        return false;
    if (level == m_innermostTable || named(node, m_names->tbl)) {
        // Only once it has a finished row, so a table whose rows all go still vanishes whole.
        for (pugi::xml_node child = node.first_child(); child && child != path[level + 1]; child = child.next_sibling())
            if (!named(child, m_names->tblPr) && !named(child, m_names->tblGrid))
                return true;
        return false;
    }
    // Below the root, only for the rows of a table nested in a repeated row: a row that is
    // the copy of a list's record and will not be copied or removed whole, and its cell.
    if (level == 0 || !m_rowReplay)
        return false;
    if (named(node, m_names->tc))
        return true;
    if (!named(node, m_names->tr) || !isSettledCopy(node))
        return false;
    if (node == m_recordingCopy) {
        // A row holding a table is written as the scan goes rather than recorded.
        m_recordingCopy = {};
        m_recordingValid = false;
    }
    return true;
}

bool DocumentFiller::isSettledCopy(pugi::xml_node row)
{
    auto frame = std::find_if(m_frames.begin(), m_frames.end(), [&](const Frame &f) { return f.copy == row; });
    if (frame == m_frames.end())
        return false;
    if (!frame->settled) {
        // Asked once the scan is past the token that repeated the row: a T or t token left
        // in its own cells would copy or remove it.
        const std::string repeat = m_start + "T ";
        const std::string repeatInPlace = m_start + "t ";
        bool settled = true;
        forEachParagraph(row, false, [&](pugi::xml_node paragraph) {
            const ParagraphText text(paragraph, *m_names);
            settled = text.text().find(repeat) == std::string::npos && text.text().find(repeatInPlace) == std::string::npos;
            return settled ? paragraph : pugi::xml_node();
        });
        frame->settled = settled;
    }
    return *frame->settled;
}

void DocumentFiller::closeOpenAbove(size_t keep)
{
    // Innermost first: what is left of each, then its end tag; it then leaves the tree.
    while (m_open.size() > keep) {
        const pugi::xml_node element = m_open.back();
        for (pugi::xml_node child : element.children()) {
            splitBreaksIn(child);
            child.print(*m_writer, "", outputFlags, pugi::encoding_utf8);
        }
        const std::string end = std::string("</") + element.name() + '>';
        m_writer->write(end.data(), end.size());
        m_open.pop_back();
        if (const pugi::xml_node look = m_looks.back())
            m_openTableLooks.remove_child(look);
        m_looks.pop_back();
        forgetTemplatesIn(element);
        element.parent().remove_child(element);
        ++m_removals;
        ++m_writtenRemovals;
    }
}

void DocumentFiller::finish()
{
    if (m_open.empty()) {
        splitBreaksIn(m_root);
        m_document->save(*m_writer, "", outputFlags, pugi::encoding_utf8);
        return;
    }
    // Innermost first: what is left of each open element, then its end tag.
    pugi::xml_node closed;
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        for (pugi::xml_node child : it->children()) {
            if (child == closed)
                continue;
            splitBreaksIn(child);
            child.print(*m_writer, "", outputFlags, pugi::encoding_utf8);
        }
        const std::string end = std::string("</") + it->name() + '>';
        m_writer->write(end.data(), end.size());
        closed = *it;
    }
    for (pugi::xml_node node = m_open.front().next_sibling(); node; node = node.next_sibling())
        node.print(*m_writer, "", outputFlags, pugi::encoding_utf8);
    m_open.clear();
    m_looks.clear();
}

} // namespace zorvat::docgen
