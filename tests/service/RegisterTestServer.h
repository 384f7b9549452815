/*
 * A Python register_server.py process serves pages that the test writes as files into a temporary
 * directory and logs each request it answers. The constructor passes that directory and a log path
 * inside it to a TestServerProcess. Per-id files named `<id>.html`, `<id>.type`, `<id>.status` and
 * `<id>.delay` set up a page, and they can be rewritten at any time. requests() parses the log,
 * which holds one JSON object per line. serviceCatalog() builds, once, the schema catalog that
 * combines the core and service modules.
 */
#pragma once

#include "TestServerProcess.h"

#include <db/CoreSchema.h>
#include <service/ServiceSchema.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace zorvat::test {

/// The register's web server played by register_server.py: pages are files, every request
/// is logged with its headers and how many requests were being answered at once.
class RegisterTestServer {
public:
    explicit RegisterTestServer(bool generate = false)
    {
        // The log sits inside the pages directory, so it disappears together with the pages.
        QStringList args{QStringLiteral("--pages"), m_pages.path(), QStringLiteral("--log"), logFile()};
        if (generate)
            args << QStringLiteral("--generate");
        m_process = std::make_unique<TestServerProcess>(QStringLiteral("register_server.py"), args);
    }

    // m_process is always set by the constructor, so error() and url() can dereference it without
    // a check.
    const QString &error() const { return m_process->error(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_process->port()); }

    void page(int id, const QByteArray &body, const QByteArray &contentType = {}) const
    {
        write(QStringLiteral("%1.html").arg(id), body);
        // The `.type` file is written only for a non-empty content type, so a type written earlier
        // for the same id stays in place.
        if (!contentType.isEmpty())
            write(QStringLiteral("%1.type").arg(id), contentType);
    }
    void status(int id, int code) const { write(QStringLiteral("%1.status").arg(id), QByteArray::number(code)); }
    // QByteArray::number formats the double in its shortest form, for example 0.5 becomes "0.5"
    // and 2.0 becomes "2".
    void delay(int id, double seconds) const { write(QStringLiteral("%1.delay").arg(id), QByteArray::number(seconds)); }

    /// The requests so far, in the order they came.
    QList<QJsonObject> requests() const
    {
        // If the log cannot be opened, for instance before the first request, the result is an
        // empty list.
        QList<QJsonObject> out;
        QFile f(logFile());
        if (!f.open(QIODevice::ReadOnly))
            return out;
        // The whole log is read again on each call, so each call returns every request from the
        // first one. A line that is not valid JSON yields an empty object.
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        return out;
    }

private:
    QString logFile() const { return QDir(m_pages.path()).filePath(QStringLiteral("requests.log")); }
    void write(const QString &name, const QByteArray &data) const
    {
        QFile f(QDir(m_pages.path()).filePath(name));
        // Truncate makes a second write for the same name replace the old content rather than
        // append to it. When the open fails, nothing is written.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(data);
    }

    // m_pages is declared before m_process, so it is constructed first and its path is ready for
    // the constructor. On destruction the process is killed before the directory is removed.
    QTemporaryDir m_pages;
    std::unique_ptr<TestServerProcess> m_process;
};

/// The shared tables and the service's.
inline const db::SchemaCatalog &serviceCatalog()
{
    // A function-local static is initialised once, on the first call, and C++11 makes that
    // initialisation thread-safe.
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        c.addModule(db::coreSchemaModule());
        c.addModule(service::serviceSchemaModule());
        return c;
    }();
    return catalog;
}

} // namespace zorvat::test
