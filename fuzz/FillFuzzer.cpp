// libFuzzer target for the template engine. The first byte chooses what the rest is:
// even: a WordprocessingML part filled in memory; odd: a whole .docx package, filled and
// written. The provider's answers depend only on the tokens, so every run is repeatable.
#include <docgen/DocxPackage.h>
#include <docgen/TemplateDataProvider.h>
#include <docgen/TemplateEngine.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace zorvat;

namespace {

class FuzzProvider : public docgen::TemplateDataProvider {
public:
    std::optional<QString> tokenValue(const QString &token) override
    {
        if (token == QLatin1String("FAIL"))
            fail(QStringLiteral("hiba"));
        return answer(token);
    }
    std::optional<QString> fieldValue(const QString &field) override { return answer(field); }
    std::optional<bool> rowCommand(const QString &source, const QString &command) override
    {
        if (source.isEmpty())
            return std::nullopt;
        // Nested repetitions multiply; a cap keeps the document finite.
        int &count = m_rows[source];
        const bool more = command == QLatin1String("NEXT") && count < 5 && m_totalRows < 200;
        count = more ? count + 1 : 0;
        m_totalRows += more;
        return more;
    }
    std::optional<bool> condition(const QString &name) override
    {
        if (name.isEmpty())
            return std::nullopt;
        return qHash(name) % 2 == 0;
    }
    bool isCancelRequested() const override { return ++m_tokens > 20000; }

private:
    static std::optional<QString> answer(const QString &token)
    {
        switch (token.size() % 5) {
        case 0: return std::nullopt;
        case 1: return QString();
        case 2: return QStringLiteral("a<&\"'>\n\tb\f\x01{X}");
        case 3: return token + token;
        default: return QStringLiteral("{D END}\r\n%1").arg(token);
        }
    }
    QHash<QString, int> m_rows;
    int m_totalRows = 0;
    mutable int m_tokens = 0;
};

QTemporaryDir *workFolder()
{
    static QTemporaryDir dir;
    return &dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    FuzzProvider provider;
    docgen::TemplateEngine engine;
    if ((data[0] & 1) == 0) {
        // Rows written from their recorded XML must give what copying every record gives.
        const Result<QByteArray> replayed = engine.fillPart(input, provider);
        FuzzProvider again;
        docgen::TemplateEngine copying;
        copying.setRowReplay(false);
        const Result<QByteArray> copied = copying.fillPart(input, again);
        if (replayed.isOk() != copied.isOk() || (replayed.isOk() && *replayed != *copied)
            || (!replayed.isOk() && replayed.message() != copied.message()))
            __builtin_trap();
        return 0;
    }
    const QString templatePath = workFolder()->filePath(QStringLiteral("sablon.docx"));
    QFile file(templatePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(input);
    file.close();
    engine.setTemplateFileName(templatePath);
    engine.setSaveAsFileName(workFolder()->filePath(QStringLiteral("ki.docx")));
    (void)engine.execute(provider);
    return 0;
}
