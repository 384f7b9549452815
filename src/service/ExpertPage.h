#pragma once

#include <QByteArray>
#include <QString>

namespace zorvat::service {

/// One expert of the public-education expert register (a row of OKOKTSZNJ).
struct ExpertRecord {
    int id = 0;
    QString nev;
    QString igszam;
    QString lakhely;
    QString szakter;

    bool operator==(const ExpertRecord &) const = default;
};

/// The parse of one register page ("szakertreszlet.asp?szid=N"): a pure function on the
/// body's bytes. A body of 3020 bytes or fewer holds no expert. Otherwise the fields are
/// cut out by a chain of markers searched forward and case-sensitively, each field up to
/// the next "<": "Igazolv" then `size="3">` (certificate number), "<B>&nbsp;" (name),
/// "Lakhely:" then `size="3">` (residence), "Szakter" then `size="3"><B>` (expertise).
/// A missing marker or an empty field ends the parse and leaves the later fields empty.
/// Each field is converted to Unicode from the page's charset; the residence and the
/// expertise are trimmed of blanks and control characters and every "&nbsp;" becomes one
/// space (no other entity is decoded); the expertise is cut to 250 characters.
class ExpertPage {
public:
    static constexpr int noExpertMaximumSize = 3020;
    static constexpr int expertiseLength = 250;
    /// The charset of a page that declares none.
    static constexpr const char *defaultCharset = "windows-1250";

    /// The fields of the page; an empty name means that the page holds no expert to write.
    static ExpertRecord parse(int id, const QByteArray &body, const QByteArray &contentType = {});

    /// The page's charset: from the Content-Type header, else from the page's meta tag,
    /// else the default. Lower case.
    static QByteArray charset(const QByteArray &body, const QByteArray &contentType);

    /// 1-based forward search from a 1-based position; 0 when the marker does not occur.
    static qsizetype find(const QByteArray &body, const QByteArray &marker, qsizetype from);
};

} // namespace zorvat::service
