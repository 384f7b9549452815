#pragma once

#include <QString>

/// The document engine's own texts for the user.
namespace zorvat::docgen::messages {

/// The output document cannot be replaced (read-only, or open in a word processor).
inline QString lockedTarget()
{
    return QStringLiteral("Cél file írásvédett vagy éppen nyitva van! Szüntesse meg a zárolást, majd indítsa újra a listát.");
}

/// The user stopped the document generation.
inline QString cancelled()
{
    return QStringLiteral("A listagenerálás megszakítva, a dokumentum nem készült el.");
}

/// A repeated row or paragraph kept growing as it was filled (repetitions nested in
/// themselves); the document would be unbounded.
inline QString runawayRepetition()
{
    return QStringLiteral("A sablon egy ismétlődő része kitöltés közben túl nagyra nőtt (egymásba ágyazott ismétlések "
                          "egy soron vagy bekezdésen belül). A dokumentum nem készült el.");
}

inline QString noTemplateName()
{
    return QStringLiteral("Nincs megadva a sablon neve.");
}

inline QString templateMissing(const QString &path)
{
    return QStringLiteral("A sablon nem található: %1").arg(path);
}

inline QString templateNotDocx(const QString &path)
{
    return QStringLiteral("A sablon nem Word (.docx) dokumentum vagy sérült: %1").arg(path);
}

inline QString templateWithoutBody(const QString &path)
{
    return QStringLiteral("A sablonból hiányzik a dokumentum szövege (word/document.xml): %1").arg(path);
}

inline QString brokenPart(const QString &part, const QString &path, qint64 offset)
{
    return QStringLiteral("A sablon %1 része hibás XML (%2. bájt): %3").arg(part).arg(offset).arg(path);
}

inline QString partTooLarge(const QString &part, const QString &path)
{
    return QStringLiteral("A sablon %1 része túl nagy: %2").arg(part, path);
}

inline QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("A dokumentum nem írható: %1 (%2)").arg(path, reason);
}

/// The scan met a start marker without an end marker after it in `part` and stopped there;
/// `token` is the text from the marker on (shortened).
inline QString unclosedToken(const QString &token, QChar endMarker, const QString &part)
{
    return QStringLiteral("A sablonban lezáratlan mező van: \u201E%1\u201D (%2), hiányzik utána a záró \u201E%3\u201D jel. "
                          "A kitöltés itt megállt, a dokumentum ettől kezdve kitöltetlen.")
        .arg(token, part, QString(endMarker));
}

/// A plain token that the report does not know.
inline QString unknownToken(const QString &token)
{
    return QStringLiteral("Doc változó nincs meg: ") + token;
}

/// A row source ({F X.FIELD}, {T X NEXT}) that the report does not have.
inline QString unknownSource(const QString &source)
{
    return QStringLiteral("Query ") + source + QStringLiteral(" not found.");
}

/// A field that the row source does not have (written without a blank after "Field").
inline QString unknownField(const QString &field)
{
    return QStringLiteral("Field") + field + QStringLiteral(" not found.");
}

/// A condition ({D X}) that the report does not know.
inline QString unknownCondition(const QString &condition)
{
    return condition + QStringLiteral("???");
}

/// The reply for a code that is not in the report's code table.
inline QString unknownCode()
{
    return QStringLiteral("???");
}

/// A report without a template or a document name.
inline QString reportWithoutTemplate()
{
    return QStringLiteral("A listának nincs megadva a sablonja.");
}

} // namespace zorvat::docgen::messages
