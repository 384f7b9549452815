#pragma once

#include <summaries/SummarySql.h>

#include <QList>

namespace zorvat::summaries {

/// The scheme a summary covers; its number is the suffix of the member's name
/// ("OElvegzes4").
enum class SummaryScheme { Program1 = 4, Program2 = 2, Program1Volt = 1, Program3 = 3 };

/// The line-keeping parts of a scheme: Program #2 has two sub-programmes, Program #1Volt
/// and Program #3 one, Program #1 none (it keeps assets).
QList<LineScheme> lineSchemes(SummaryScheme scheme);

/// "OElvegzes" + "4"
QString memberName(const QString &kind, SummaryScheme scheme);

} // namespace zorvat::summaries
