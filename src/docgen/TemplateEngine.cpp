/*
 * Fills a Word template package into a new document. execute() resolves the template path through
 * the legacy converter and opens the package. It then fills the main document part and, after it,
 * the header and footer parts sorted by name. Last, it saves to a temporary file that is renamed
 * onto the target. Each part goes through fillPartInto(), which parses the XML with pugixml, finds
 * the body under the part's own namespace prefix and lets a DocumentFiller write the result
 * straight into a writer. fillPart() runs the same step in memory. Either setter recomputes the
 * effective template path, and m_cancelled tells whether the last failed fill was a cancellation.
 */
#include "TemplateEngine.h"

#include "DeflateStream.h"
#include "DocumentFiller.h"
#include "DocxPackage.h"
#include "Messages.h"
#include "TemplateDataProvider.h"
#include "WordNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <filesystem>
#include <pugixml.hpp>
#include <system_error>

namespace zorvat::docgen {

namespace {

const QString mainPart = QStringLiteral("word/document.xml");

// The file name part of a path written with either separator ("Template\X.doc").
QString fileNamePart(const QString &path)
{
    // The larger of the two last-separator positions covers both slash kinds. With no separator
    // both are -1, so cut + 1 is 0 and the whole path comes back. Example: "Template\X.doc" gives
    // cut 8 and "X.doc".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// Adapts pugixml's output interface to a QByteArray: each chunk the serializer produces is
// appended to the referenced array, which must outlive the writer.
class ByteArrayWriter : public pugi::xml_writer {
public:
    explicit ByteArrayWriter(QByteArray &out) : m_out(out) {}
    void write(const void *data, size_t size) override { m_out.append(static_cast<const char *>(data), qsizetype(size)); }

private:
    QByteArray &m_out;
};

std::filesystem::path nativePath(const QString &path)
{
    // Built from UTF-16, so non-ASCII file names do not depend on a narrow local encoding.
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

TemplateEngine::TemplateEngine() = default;

void TemplateEngine::setTemplateFileName(const QString &path)
{
    m_templateFileName = path;
    // Both setters recompute the effective path, so setTemplateFileName() and setLocalPath() can
    // be called in either order.
    updateEffectivePath();
}

void TemplateEngine::setLocalPath(const QString &path)
{
    m_localPath = path;
    // The separator is added once, so updateEffectivePath() can simply concatenate. "C:/T" becomes
    // "C:/T/", while "C:/T\" stays as it is.
    if (!m_localPath.isEmpty() && !m_localPath.endsWith(QLatin1Char('/')) && !m_localPath.endsWith(QLatin1Char('\\')))
        m_localPath += QLatin1Char('/');
    updateEffectivePath();
}

void TemplateEngine::updateEffectivePath()
{
    // With a local folder only the template's file name is kept: template "Template/A.doc" and
    // folder "D:/L/" give "D:/L/A.doc".
    if (m_templateFileName.isEmpty())
        m_effectiveTemplatePath.clear();
    else if (!m_localPath.isEmpty())
        m_effectiveTemplatePath = m_localPath + fileNamePart(m_templateFileName);
    else
        m_effectiveTemplatePath = m_templateFileName;
}

Status TemplateEngine::checkTargetReplaceable(const QString &target) const
{
    const QFileInfo info(target);
    // A dangling symlink has exists() false but isSymLink() true, so it is not taken as missing;
    // it then fails the isFile() test below.
    if (!info.exists() && !info.isSymLink())
        return Status::ok();
    // Folders, other non-regular files and files without the owner's write bit all get the same
    // locked-target message.
    if (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner))
        return Error{messages::lockedTarget()};
    // LibreOffice does not lock a document it has open; it leaves ".~lock.<name>#" beside
    // it and would later save its own copy over ours.
    if (QFileInfo::exists(info.absoluteDir().filePath(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'))))
        return Error{messages::lockedTarget()};
    // A document open in Word (on Windows) refuses to be opened for writing (opening does
    // not change it).
    QFile file(target);
    // ReadWrite opens an existing file without truncating it. The file is closed again when the
    // QFile goes out of scope.
    if (!file.open(QIODevice::ReadWrite))
        return Error{messages::lockedTarget()};
    return Status::ok();
}

Result<QByteArray> TemplateEngine::fillPart(const QByteArray &xml, TemplateDataProvider &provider,
                                            const QString &partName)
{
    // Cleared first, so an earlier cancelled fill does not leave wasCancelled() true.
    m_cancelled = false;
    QByteArray out;
    // Reserves the input size plus a quarter, to limit reallocation while the writer appends.
    out.reserve(xml.size() + xml.size() / 4);
    ByteArrayWriter writer(out);
    // An in-memory part has no template path, so error texts get a fixed marker in its place.
    if (Status filled = fillPartInto(xml, provider, partName, QStringLiteral("(memória)"), writer); !filled)
        return filled.error();
    return out;
}

Status TemplateEngine::fillPartInto(const QByteArray &xml, TemplateDataProvider &provider, const QString &partName,
                                    const QString &templatePath, pugi::xml_writer &writer)
{
    // Parsed in place: the copy is the document's only buffer.
    QByteArray buffer = xml;
    pugi::xml_document document;
    // Blanks-only text is kept when it is an element's only content (a w:t holding " ").
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single
        | pugi::parse_comments | pugi::parse_pi;
    // load_buffer_inplace makes the document point into buffer. The buffer must therefore stay
    // alive and unchanged until the filler has written the output.
    const pugi::xml_parse_result parsed
        = document.load_buffer_inplace(buffer.data(), size_t(buffer.size()), options, pugi::encoding_auto);
    // A parse error reports its byte offset. A document that parses but has no root element
    // reports offset 0.
    if (!parsed || !document.document_element())
        return Error{messages::brokenPart(partName, templatePath, parsed ? 0 : qint64(parsed.offset))};

    const pugi::xml_node rootElement = document.document_element();
    // The body is looked up under the part's own prefix. Header and footer parts have no body
    // element, so for them the root element itself is filled.
    const WordNames names(rootElement);
    pugi::xml_node root = rootElement.child(names.body.c_str());
    if (!root)
        root = rootElement;

    // The text is written as UTF-8 whatever the template used.
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_declaration)
            if (pugi::xml_attribute encoding = node.attribute("encoding"))
                encoding.set_value("UTF-8");

    // The filler takes the engine's markers at this point, so a marker change applies from the
    // next fill.
    DocumentFiller filler(provider, m_startMarker, m_endMarker);
    filler.setRowReplay(m_rowReplay);
    const Status filled = filler.fill(document, root, writer);
    if (!filled) {
        // Only a failed fill updates m_cancelled, and the filler tells whether the failure came
        // from a cancel request.
        m_cancelled = filler.wasCancelled();
        return filled.error();
    }
    // An unclosed token does not fail the part. The provider only gets a warning naming the token,
    // the expected end marker and the part.
    if (!filler.unclosedToken().isEmpty())
        provider.templateWarning(messages::unclosedToken(filler.unclosedToken(), m_endMarker, partName));
    return Status::ok();
}

Status TemplateEngine::execute(TemplateDataProvider &provider)
{
    // Reset before any early return, so an error from the checks below never reads as a
    // cancellation.
    m_cancelled = false;
    if (m_effectiveTemplatePath.isEmpty())
        return Error{messages::noTemplateName()};
    if (m_saveAsFileName.isEmpty())
        m_saveAsFileName = QDir::current().filePath(fileNamePart(m_templateFileName) + QStringLiteral("_temp.docx"));
    const QString target = QFileInfo(m_saveAsFileName).absoluteFilePath();
    // The target is checked before the template is converted or filled, so a locked document fails
    // at once.
    if (Status replaceable = checkTargetReplaceable(target); !replaceable)
        return replaceable;

    // The converter turns the effective path into the path of the package that is actually opened;
    // its error is returned unchanged.
    const Result<QString> templatePath = m_converter.resolve(m_effectiveTemplatePath);
    if (!templatePath)
        return templatePath.status();
    Result<DocxPackage> opened = DocxPackage::open(*templatePath);
    if (!opened)
        return opened.status();
    DocxPackage package = std::move(opened).value();
    // Without the main document part there is nothing to fill.
    if (!package.contains(mainPart))
        return Error{messages::templateWithoutBody(*templatePath)};

    // The body first, then headers and footers: tokens there are answered too.
    QStringList parts{mainPart};
    // Matches only entries directly under word/ whose names start with header or footer, such as
    // "word/header1.xml". Entries in subfolders like "word/_rels/" do not match.
    static const QRegularExpression headerFooter(QStringLiteral("^word/(header|footer)[^/]*\\.xml$"));
    QStringList others;
    for (const QString &name : package.entryNames())
        if (headerFooter.match(name).hasMatch())
            others.append(name);
    // Sorted so the fill order, and with it the order the provider is asked in, does not depend on
    // the package's entry order. The sort is by text, so "word/footer1.xml" comes before
    // "word/header1.xml", and "header10" before "header2".
    others.sort();
    parts += others;

    // The provider may call fail() inside beforeFill(); this is checked before any part is read.
    provider.beforeFill();
    if (provider.hasFailed())
        return provider.takeFailure();
    for (const QString &part : parts) {
        const Result<QByteArray> xml = package.read(part);
        if (!xml)
            return xml.status();
        // Compressed on a second thread while it is being filled.
        DeflateStream stream;
        // The stream is the writer, so the filler's output goes straight into the compressor. A
        // failed fill returns before finish(), and the package is never saved.
        if (Status filled = fillPartInto(*xml, provider, part, *templatePath, stream); !filled)
            return filled;
        // finish() yields the compressed part, which replaces that entry in the package before it
        // is saved.
        Result<CompressedPart> compressed = stream.finish();
        if (!compressed)
            return compressed.status();
        package.replaceCompressed(part, std::move(compressed).value());
    }
    // A failure reported from beforeSave() stops the run before anything is written.
    provider.beforeSave();
    if (provider.hasFailed())
        return provider.takeFailure();

    // Written beside the target under a temporary name and renamed when complete.
    const QFileInfo targetInfo(target);
    // The old file's existence and rights are read before the rename replaces it.
    const bool hadTarget = targetInfo.exists();
    const QFileDevice::Permissions oldPermissions = targetInfo.permissions();
    // Creates any missing folders on the target's path; a folder that already exists counts as
    // success.
    if (!QDir().mkpath(targetInfo.absolutePath()))
        return Error{messages::cannotWrite(target, QStringLiteral("a mappa nem hozható létre"))};
    // QTemporaryFile replaces XXXXXX with a unique suffix. The name starts with a dot and sits in
    // the target's own folder, so the rename below stays within one folder.
    QTemporaryFile temporary(targetInfo.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(targetInfo.fileName())));
    if (!temporary.open())
        return Error{messages::cannotWrite(target, temporary.errorString())};
    // Closed so that package.save() can write the file by name. The QTemporaryFile object still
    // removes the file on destruction until setAutoRemove(false) is called.
    temporary.close();
    if (Status saved = package.save(temporary.fileName()); !saved)
        return saved;
    std::error_code error;
    // A failed rename, such as a target held open, is reported as a locked target. The temporary
    // file is then removed when its object goes out of scope.
    std::filesystem::rename(nativePath(temporary.fileName()), nativePath(target), error);
    if (error)
        return Error{messages::lockedTarget()};
    // Only after a successful rename does the file belong to the target, so from here on it must
    // not be deleted.
    temporary.setAutoRemove(false);
    // The temporary file was private to us; the document gets the rights of the one it
    // replaces, or the usual ones.
    QFile::setPermissions(target, hadTarget ? oldPermissions
                                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return Status::ok();
}

} // namespace zorvat::docgen
