#pragma once

#include <QStringList>

namespace zorvat::cli {

/// "zorvat-cli fill TEMPLATE.docx --data DATA.json --out OUT.docx": fills a template from
/// a JSON file (see docgen::JsonDataProvider), prints the output path and returns 0. On
/// failure the Hungarian error goes to standard error and the result is 1 (2 for wrong
/// arguments). Messages about unknown names go to standard error; the fill goes on.
/// `arguments` are those after the word "fill".
int runFillCommand(const QStringList &arguments);

} // namespace zorvat::cli
