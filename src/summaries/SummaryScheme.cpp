/*
 * Maps a scheme to its line-keeping parts and builds member names from the scheme's enum value.
 */
#include "SummaryScheme.h"

namespace zorvat::summaries {

QList<LineScheme> lineSchemes(SummaryScheme scheme)
{
    switch (scheme) {
    case SummaryScheme::Program1:
        return {};
    case SummaryScheme::Program2:
        return {LineScheme::program2(), LineScheme::program23()};
    case SummaryScheme::Program1Volt:
        return {LineScheme::program1Volt()};
    case SummaryScheme::Program3:
        return {LineScheme::program3()};
    }
    // Reached only for a value outside the enum; it yields no parts.
    return {};
}

QString memberName(const QString &kind, SummaryScheme scheme)
{
    // The suffix is the enum's value, not its position: Program1 gives "4".
    return kind + QString::number(int(scheme));
}

} // namespace zorvat::summaries
