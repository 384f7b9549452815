#include "DocumentFiller.h"

#include "Messages.h"
#include "TemplateDataProvider.h"

#include <core/TextHelpers.h>

namespace zorvat::docgen {

namespace {

// The command word of P, T and t is cut to this many characters.
constexpr qsizetype maxCommandLength = 255;

bool named(const pugi::xml_node &node, const std::string &name)
{
    return name == node.name();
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

Status DocumentFiller::fill(pugi::xml_node root)
{
    m_root = root;
    pugi::xml_node top = root;
    while (top.parent() && top.parent().type() == pugi::node_element)
        top = top.parent();
    m_names = std::make_unique<WordNames>(top);
    m_frames.clear();
    m_noClosingToken.clear();
    m_status = Status::ok();
    m_stopped = false;
    m_cancelled = false;

    std::optional<Position> position;
    if (pugi::xml_node first = firstParagraphInside(root))
        position = Position{first};
    while (position && !m_stopped) {
        ParagraphText text(position->paragraph, *m_names);
        size_t from = position->offset;
        if (position->eraseLength > 0) {
            text.replace(from, from + position->eraseLength, {});
            from += position->eraseLength;
        }
        position = processParagraph(text, from);
    }
    return m_status;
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
            // A start marker without an end marker: the rest stays as it is.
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

        const size_t contentStart = begin + m_start.size();
        const QString content = QString::fromUtf8(s.data() + contentStart, qsizetype(close - contentStart));
        Kind kind = Kind::Plain;
        if (content.size() >= 2 && content.at(1) == QLatin1Char(' ')) {
            switch (content.at(0).unicode()) {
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

        if (kind == Kind::Plain) {
            const std::optional<QString> reply = m_provider.tokenValue(content);
            if (callFailed())
                return std::nullopt;
            if (reply)
                text.replace(begin, tokenEnd, ReplyPiece::fromReply(*reply));
            pos = tokenEnd;
            continue;
        }

        m_provider.commandTokenFound();
        if (callFailed())
            return std::nullopt;
        const QString argument = trimSpaces(content.mid(2));

        switch (kind) {
        case Kind::F: {
            const std::optional<QString> reply = m_provider.fieldValue(argument);
            if (callFailed())
                return std::nullopt;
            if (reply)
                text.replace(begin, tokenEnd, ReplyPiece::fromReply(*reply));
            pos = tokenEnd;
            break;
        }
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
                if (row && kind == Kind::t) {
                    appendNestedCopy(row);
                    text.replace(begin, tokenEnd, {});
                    pos = tokenEnd;
                    break;
                }
                return repeatUnit(text, row ? row : text.paragraph(), begin, tokenEnd);
            }
            return row ? removeRow(row) : removeParagraph(text.paragraph());
        }
        case Kind::Plain:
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
    return named(node, m_names->tbl) || named(node, m_names->tr) || named(node, m_names->tc)
        || named(node, m_names->sdt) || named(node, m_names->sdtContent) || named(node, m_names->customXml);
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
    // The copy becomes a one-row table of the same look: nested at the start of the
    // next row's first cell, or after the table when the row is its last one.
    pugi::xml_node nested;
    if (pugi::xml_node nextRow = row.next_sibling(m_names->tr.c_str())) {
        if (pugi::xml_node cell = nextRow.child(m_names->tc.c_str())) {
            pugi::xml_node properties = cell.child(m_names->tcPr.c_str());
            nested = properties ? cell.insert_child_after(m_names->tbl.c_str(), properties)
                                : cell.prepend_child(m_names->tbl.c_str());
        }
    }
    if (!nested)
        nested = table.parent().insert_child_after(m_names->tbl.c_str(), table);
    if (pugi::xml_node properties = table.child(m_names->tblPr.c_str()))
        nested.append_copy(properties);
    if (pugi::xml_node grid = table.child(m_names->tblGrid.c_str()))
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
    row.parent().remove_child(row);
    ++m_removals;
    // A table without rows is not a valid table: it goes with its last row.
    if (table && !table.child(m_names->tr.c_str()) && !table.child(m_names->sdt.c_str())
        && !table.child(m_names->customXml.c_str()))
        table.parent().remove_child(table);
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
    while (!m_frames.empty()) {
        bool inside = false;
        for (pugi::xml_node node = m_frames.back().copy; node; node = node.parent()) {
            if (node == removed) {
                inside = true;
                break;
            }
        }
        if (!inside)
            return;
        m_frames.pop_back();
    }
}

void DocumentFiller::forgetTemplate(pugi::xml_node removed)
{
    // A conditional block that reaches past a repeated paragraph takes its template with
    // it; the repetition then ends, as nothing is left to repeat.
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it->templateParagraph == removed)
            it = m_frames.erase(it);
        else
            ++it;
    }
}

} // namespace zorvat::docgen
