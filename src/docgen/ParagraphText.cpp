/*
 * Flattens a WordprocessingML paragraph into one UTF-8 string and edits the paragraph through
 * positions in that string. collect() walks the paragraph's runs, including those nested in
 * hyperlinks, content controls and similar wrappers, and records one segment per text element and
 * per tab, break, hyphen or inline object, each mapping a range of text() to its node. replace()
 * rewrites the nodes that cover a range while text() stays as read, and adjusts the touched
 * segments' shifts so that later positions still find their characters in the changed nodes.
 * currentOffset() translates such a position into one in a fresh read.
 */
#include "ParagraphText.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace zorvat::docgen {

namespace {

// U+FFFC OBJECT REPLACEMENT CHARACTER stands for pictures, symbols and other inline objects.
constexpr char objectMark[] = "\xEF\xBF\xBC";

bool isNamed(const char *name, const std::string &expected)
{
    return std::strcmp(name, expected.c_str()) == 0;
}

// Compares only the part after any prefix, so an element named "mc:AlternateContent" matches
// "AlternateContent" whatever prefix the document binds.
bool hasLocalName(const pugi::xml_node &node, const char *local)
{
    const char *name = node.name();
    const char *colon = std::strchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, local) == 0;
}

} // namespace

ParagraphText::ParagraphText(pugi::xml_node paragraph, const WordNames &names)
    : m_paragraph(paragraph), m_names(&names)
{
    collect();
}

// Clearing the string and vector instead of replacing them keeps their capacity for the next
// paragraph.
void ParagraphText::read(pugi::xml_node paragraph)
{
    m_paragraph = paragraph;
    m_text.clear();
    m_segments.clear();
    collect();
}

std::string ParagraphText::elementText(pugi::xml_node node)
{
    // A single character-data child, the common shape, is returned directly without building a
    // concatenation.
    pugi::xml_node first = node.first_child();
    if (first && !first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return first.value();
    std::string text;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    return text;
}

void ParagraphText::setElementText(pugi::xml_node node, const std::string &text)
{
    setElementText(node, text.data(), text.size());
}

void ParagraphText::setElementText(pugi::xml_node node, const char *text, size_t length)
{
    pugi::xml_node first = node.first_child();
    // Unless the element holds exactly one plain character-data child, all its children are
    // removed and one is appended, so afterwards the text lives in a single node.
    if (!first || first.next_sibling() || first.type() != pugi::node_pcdata) {
        while (node.first_child())
            node.remove_child(node.first_child());
        first = node.append_child(pugi::node_pcdata);
    }
    first.set_value(text, length);
    // Word drops blanks at the ends of a w:t unless told to keep them.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // The attribute is only ever added, never removed, so an element that once had blanks at an
    // end keeps it.
    if (length > 0 && (isBlank(text[0]) || isBlank(text[length - 1])) && !node.attribute("xml:space"))
        node.append_attribute("xml:space") = "preserve";
}

void ParagraphText::collect()
{
    // Runs may sit inside hyperlinks, inline content controls, smart tags, simple fields
    // and tracked insertions, nested to any depth: walk them without recursion.
    pugi::xml_node node = m_paragraph.first_child();
    // Depth-first walk: after an element that is not descended into, it climbs until some ancestor
    // has a next sibling, and stops when it would climb back to the paragraph. Elements outside
    // the listed wrappers, such as bookmarks or proofing marks, are skipped together with their
    // children.
    while (node) {
        bool descend = false;
        const char *name = node.name();
        if (isNamed(name, m_names->r)) {
            collectRun(node);
        } else if (isNamed(name, m_names->pPr)) {
            // the most frequent of the rest, and never text
        } else if (isNamed(name, m_names->hyperlink) || isNamed(name, m_names->smartTag)
                   || isNamed(name, m_names->fldSimple) || isNamed(name, m_names->ins)
                   || isNamed(name, m_names->moveTo) || isNamed(name, m_names->customXml)
                   || isNamed(name, m_names->dir) || isNamed(name, m_names->bdo)
                   || isNamed(name, m_names->sdt) || isNamed(name, m_names->sdtContent)) {
            descend = true;
        }
        if (descend && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != m_paragraph && !node.next_sibling())
            node = node.parent();
        if (!node || node == m_paragraph)
            break;
        node = node.next_sibling();
    }
}

void ParagraphText::collectRun(pugi::xml_node run)
{
    for (pugi::xml_node child : run.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const char *name = child.name();
        if (isNamed(name, m_names->t)) {
            const pugi::xml_node first = child.first_child();
            if (first && !first.next_sibling() && first.type() == pugi::node_pcdata) {
                const char *value = first.value();
                addSegment(child, value, std::strlen(value), true);
            } else {
                const std::string text = elementText(child);
                addSegment(child, text.data(), text.size(), true);
            }
        } else if (isNamed(name, m_names->rPr)) {
            // formatting, never text
        } else if (isNamed(name, m_names->tab) || isNamed(name, m_names->ptab)) {
            // Tabs, breaks and non-breaking hyphens are recorded as non-text, so replace() removes
            // their element instead of editing character data inside it.
            addSegment(child, "\t", 1, false);
        } else if (isNamed(name, m_names->br) || isNamed(name, m_names->cr)) {
            addSegment(child, "\n", 1, false);
        } else if (isNamed(name, m_names->noBreakHyphen)) {
            addSegment(child, "-", 1, false);
        } else if (isNamed(name, m_names->sym) || isNamed(name, m_names->drawing)
                   || isNamed(name, m_names->pict) || isNamed(name, m_names->object)
                   || isNamed(name, m_names->footnoteReference)
                   || isNamed(name, m_names->endnoteReference) || hasLocalName(child, "AlternateContent")) {
            // Each inline object reads as the three-byte mark, so a token spanning a picture
            // contains the mark instead of silently joining the text on both sides.
            addSegment(child, objectMark, 3, false);
        }
        // Run properties, field characters, field codes and deleted text are not visible text.
    }
}

void ParagraphText::addSegment(pugi::xml_node node, const char *text, size_t length, bool isText)
{
    // Empty text elements get no segment, so no two segments share a start and segmentAt() finds
    // exactly one.
    if (length == 0)
        return;
    Segment segment;
    segment.node = node;
    segment.start = m_text.size();
    segment.end = segment.start + length;
    segment.isText = isText;
    m_text.append(text, length);
    m_segments.push_back(segment);
}

size_t ParagraphText::segmentAt(size_t pos) const
{
    // upper_bound finds the first segment starting after pos; the one before it holds pos. With
    // segments starting at 0, 4 and 9, pos 6 gives index 1. Callers must not ask when there are no
    // segments.
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), pos,
                               [](size_t p, const Segment &s) { return p < s.start; });
    return size_t(std::distance(m_segments.begin(), it)) - 1;
}

size_t ParagraphText::local(const Segment &segment, size_t pos) const
{
    // Maps a text() position to an offset in the node's current text. The shift is 0 at read time;
    // after an edit it accounts for what the edit inserted or cut before that point.
    return size_t(std::ptrdiff_t(pos - segment.start) + segment.shift);
}

void ParagraphText::replace(size_t from, size_t to, const std::vector<ReplyPiece> &pieces)
{
    m_lastTextEdit.reset();
    // An empty, reversed or out-of-range request changes nothing and leaves lastTextEdit() empty.
    if (from >= to || to > m_text.size())
        return;
    const size_t k = segmentAt(from);
    const size_t m = segmentAt(to - 1);
    Segment &first = m_segments[k];

    // The usual case, a token inside one w:t replaced by text: one new value, built once.
    if (k == m && first.isText && (pieces.empty() || (pieces.size() == 1 && pieces.front().kind == ReplyPiece::Kind::Text))) {
        std::string owned;
        const char *current = nullptr;
        size_t length = 0;
        const pugi::xml_node data = first.node.first_child();
        if (data && !data.next_sibling() && data.type() == pugi::node_pcdata) {
            current = data.value();
            length = std::strlen(current);
        } else {
            owned = elementText(first.node);
            current = owned.c_str();
            length = owned.size();
        }
        const size_t lf = std::min(local(first, from), length);
        const size_t lt = std::min(local(first, to), length);
        const std::string_view reply = pieces.empty() ? std::string_view() : std::string_view(pieces.front().text);
        std::string &value = m_value;
        value.clear();
        value.append(current, lf);
        value.append(reply);
        value.append(current + lt, length - lt);
        setElementText(first.node, value.data(), value.size());
        m_lastTextEdit = TextEdit{first.node, lf, reply.size()};
        // What follows the range now lies right after the reply.
        first.shift = std::ptrdiff_t(lf + reply.size()) - std::ptrdiff_t(to - first.start);
        return;
    }

    // Every new element goes into the run of the first segment, so the reply takes that run's
    // formatting.
    pugi::xml_node run = first.node.parent();

    pugi::xml_node anchor;   // the element the next piece goes after
    pugi::xml_node lastText; // the w:t that collects text pieces
    std::string lastValue;
    std::string suffix;

    // The first text element keeps what lies before `from`. When the range also ends in that
    // element, what lies after `to` is held in suffix and appended after the pieces.
    if (first.isText) {
        const std::string current = elementText(first.node);
        const size_t lf = std::min(local(first, from), current.size());
        if (k == m)
            suffix = current.substr(std::min(local(first, to), current.size()));
        lastText = anchor = first.node;
        lastValue = current.substr(0, lf);
    } else {
        // An object at the start of the range: the pieces take its run.
        if (!pieces.empty()) {
            // The new w:t takes the object's place before the object is removed, so later pieces
            // have an anchor; with no pieces, nothing replaces the object.
            lastText = anchor = run.insert_child_before(m_names->t.c_str(), first.node);
        }
        run.remove_child(first.node);
    }

    // Segments lying wholly inside the range lose their nodes. Their entries stay in m_segments,
    // so later edits must start at or after `to`.
    for (size_t i = k + 1; i < m; ++i)
        m_segments[i].node.parent().remove_child(m_segments[i].node);

    if (k != m) {
        Segment &last = m_segments[m];
        if (last.isText) {
            const std::string current = elementText(last.node);
            // The last text element keeps only what follows `to`. With the shift set to minus the
            // cut length, local() gives pos - to; for example, `to` 12 and start 10 put read
            // position 14 at offset 2.
            setElementText(last.node, current.substr(std::min(local(last, to), current.size())));
            last.shift = -std::ptrdiff_t(to - last.start);
        } else {
            last.node.parent().remove_child(last.node);
        }
    }

    // Text pieces gather in lastValue and are written to lastText only when a non-text piece or
    // the end interrupts them, so a run of consecutive text pieces costs a single element write.
    auto flush = [&] {
        if (lastText)
            setElementText(lastText, lastValue);
    };
    for (const ReplyPiece &piece : pieces) {
        if (piece.kind == ReplyPiece::Kind::Text) {
            if (!lastText) {
                lastText = run.insert_child_after(m_names->t.c_str(), anchor);
                anchor = lastText;
                lastValue.clear();
            }
            lastValue += piece.text;
            continue;
        }
        flush();
        lastText = {};
        // Tabs become tab elements, paragraph breaks the marker element for the caller to split
        // at, and line and page breaks become break elements, page breaks with their type
        // attribute set.
        const char *name = piece.kind == ReplyPiece::Kind::Tab      ? m_names->tab.c_str()
            : piece.kind == ReplyPiece::Kind::ParagraphBreak ? paragraphBreakMark
                                                             : m_names->br.c_str();
        // Without an anchor, which happens when an object came first and the first piece is not
        // text, the element is appended at the end of the run.
        pugi::xml_node element = anchor ? run.insert_child_after(name, anchor) : run.append_child(name);
        if (piece.kind == ReplyPiece::Kind::PageBreak)
            element.append_attribute(m_names->typeAttribute.c_str()) = "page";
        anchor = element;
    }
    if (k == m && first.isText) {
        // A suffix after a non-text last piece needs a new w:t to hold it.
        if (!suffix.empty() && !lastText) {
            lastText = run.insert_child_after(m_names->t.c_str(), anchor);
            lastValue.clear();
        }
        lastValue += suffix;
        flush();
        // What follows the range now lies at the end of the last written text.
        first.node = lastText ? lastText : first.node;
        // Example: "a{X}b" in one w:t, range [1, 4), pieces text "x", a tab, then text "yz". The
        // tail w:t holds "yzb", and the shift is (3 - 1) - 4 = -2, so the "b" at read position 4
        // maps to offset 2 in that element.
        first.shift = std::ptrdiff_t(lastValue.size() - suffix.size()) - std::ptrdiff_t(to - first.start);
    } else {
        flush();
    }
}

pugi::xml_node ParagraphText::runAt(size_t pos) const
{
    if (m_segments.empty())
        return {};
    // Empty when the paragraph has no visible text.
    return m_segments[segmentAt(pos)].node.parent();
}

void ParagraphText::removeFrom(size_t from)
{
    // An empty piece list cuts [from, end); a `from` at or past the end changes nothing.
    replace(from, m_text.size(), {});
}

size_t ParagraphText::currentOffset(size_t pos) const
{
    // Each call reads the whole paragraph afresh, so its cost grows with the paragraph's size.
    if (pos >= m_text.size())
        return ParagraphText(m_paragraph, *m_names).text().size();
    const Segment &mine = m_segments[segmentAt(pos)];
    const ParagraphText fresh(m_paragraph, *m_names);
    // The position's node is looked up among the fresh segments. A text position adds its local
    // offset, and an object position gives the object's start; when the node is no longer in the
    // paragraph, the fresh text's length is returned.
    for (const Segment &segment : fresh.m_segments)
        if (segment.node == mine.node)
            return segment.start + (mine.isText ? local(mine, pos) : 0);
    return fresh.text().size();
}

} // namespace zorvat::docgen
