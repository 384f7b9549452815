#pragma once

#include <docgen/CompressedPart.h>

#include <core/Result.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace zorvat::docgen {

/// A .docx file (a zip package) opened for reading, with parts that can be replaced.
/// Saving writes every entry again in its original order: replaced parts from memory,
/// all others copied unchanged.
class DocxPackage {
public:
    DocxPackage(DocxPackage &&) noexcept;
    DocxPackage &operator=(DocxPackage &&) noexcept;
    ~DocxPackage();

    /// Opens a package file; a missing file or one that is not a zip gives a Hungarian error.
    static Result<DocxPackage> open(const QString &path);
    /// Opens a package held in memory.
    static Result<DocxPackage> fromData(const QByteArray &data);
    /// Writes a new package with the given entries (name, content) in this order.
    static Status write(const QString &path, const QList<QPair<QString, QByteArray>> &entries);

    QStringList entryNames() const;
    bool contains(const QString &name) const;
    /// The content of an entry. Parts larger than `maxSize` bytes are refused, so a
    /// forged size cannot exhaust memory.
    Result<QByteArray> read(const QString &name, qint64 maxSize = 1LL << 30) const;
    /// Replaces (or adds) an entry; takes effect in save().
    void replace(const QString &name, const QByteArray &content);
    /// Replaces (or adds) an entry with data compressed already (see DeflateStream); it is
    /// written as it is. Only for saving: read() still gives the package's own part.
    void replaceCompressed(const QString &name, CompressedPart part);

    /// Writes the package to `path`, which must not be the file it was read from.
    Status save(const QString &path) const;

private:
    struct Archive;
    explicit DocxPackage(std::unique_ptr<Archive> archive);

    std::unique_ptr<Archive> m_archive;
    QHash<QString, QByteArray> m_replaced;
    QHash<QString, CompressedPart> m_compressed;
    QStringList m_added;
};

} // namespace zorvat::docgen
