#pragma once

#include <QByteArray>
#include <QString>

namespace zorvat::test {

/// A register page as the register's server writes it, in the bytes of its charset; the
/// parts can be left out or changed to try each marker. Padded past the 3020 bytes of a
/// page without an expert unless `pad` is false.
struct ExpertPageBytes {
    QByteArray igszam = "123/2009";
    QByteArray nev = "Kiss \xc1gnes"; // windows-1250
    QByteArray lakhely = "  Budapest\t";
    QByteArray szakter = "Szakk\xe9pz\xe9s, feln\xf5ttk\xe9pz\xe9s ";
    bool withIgazolv = true;
    bool withCertificateMarker = true;
    bool withNameMarker = true;
    bool withLakhely = true;
    bool withResidenceMarker = true;
    bool withSzakter = true;
    bool withExpertiseMarker = true;
    QByteArray head = "<html><head><title>Szak\xe9rt\xf5i adatlap</title></head><body>";

    QByteArray build(qsizetype size = 4000) const
    {
        QByteArray p = head;
        p += "<table><tr><td>";
        if (withIgazolv)
            p += "Igazolv\xe1ny sz\xe1ma:</td><td>";
        if (withCertificateMarker)
            p += "<font face=\"Arial\" size=\"3\">" + igszam + "</font>";
        p += "</td></tr><tr><td>";
        if (withNameMarker)
            p += "<font size=\"3\"><B>&nbsp;" + nev + "</B></font>";
        p += "</td></tr><tr><td>";
        if (withLakhely)
            p += "Lakhely:</td><td>";
        if (withResidenceMarker)
            p += "<font size=\"3\">" + lakhely + "</font>";
        p += "</td></tr><tr><td>";
        if (withSzakter)
            p += "Szakter\xfclet:</td><td>";
        if (withExpertiseMarker)
            p += "<font size=\"3\"><B>" + szakter + "</B></font>";
        p += "</td></tr></table>";
        const QByteArray tail = "</body></html>";
        if (p.size() + tail.size() + 9 < size)
            p += "<!-- " + QByteArray(size - p.size() - tail.size() - 9, '.') + " -->";
        return p + tail;
    }
};

} // namespace zorvat::test
