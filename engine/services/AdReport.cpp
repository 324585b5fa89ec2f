// Wobble engine — what the desktop ad simulation did in one run.
#include "engine/services/AdReport.h"

#include "engine/core/TextFormat.h"

namespace engine {

// These words start the per-kind lines of Lines() and also name the kind in the simulation's
// trace, so changing one changes both outputs.
std::string_view AdKindWord(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the three enumerators, such as an int cast to AdKind.
    return "banner";
}

// Entering the reasons at zero fixes their order and lets Lines() list a reason that was never
// counted.
AdReport::AdReport() {
    for (const char* reason : {REFUSED_FIRST_SHOW_LEVEL, REFUSED_COOLDOWN, REFUSED_NOT_READY,
                               REFUSED_REWARDED_NOT_READY})
        _refusals.emplace_back(reason, 0);
}

// Reasons are matched by their exact text. One that is not in the list yet is appended with a
// count of 1, so it is reported after the four entered by the constructor.
void AdReport::Refused(std::string_view reason) {
    for (auto& [name, count] : _refusals) {
        if (name == reason) {
            ++count;
            return;
        }
    }
    _refusals.emplace_back(std::string(reason), 1);
}

// Zero can mean a known reason that never occurred or a text that was never recorded.
int AdReport::Refusals(std::string_view reason) const {
    for (const auto& [name, count] : _refusals)
        if (name == reason) return count;
    return 0;
}

double AdReport::Revenue() const {
    double total = 0.0;
    for (const AdKindCounts& counts : _counts) total += counts.revenue;
    return total;
}

std::vector<std::string> AdReport::Lines() const {
    std::vector<std::string> lines;
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
        const AdKindCounts& c = Of(kind);
        std::string line = std::string(AdKindWord(kind)) + ": requests " +
                           std::to_string(c.requests) + ", fills " + std::to_string(c.fills) +
                           ", no fills " + std::to_string(c.noFills) + ", load errors " +
                           std::to_string(c.loadErrors) + ", retries " + std::to_string(c.retries) +
                           ", shows " + std::to_string(c.shows) + ", show failures " +
                           std::to_string(c.showFailures);
        if (kind == AdKind::Rewarded)
            line += ", rewards " + std::to_string(c.rewards) + ", closed early " +
                    std::to_string(c.closedEarly);
        // Four decimals keep small amounts visible: one banner impression at the default $0.0005
        // would read as $0.00 with two.
        line += ", revenue $" + FixedText(c.revenue, 4);
        lines.push_back(std::move(line));
    }
    std::string refusals = "refusals: ";
    for (std::size_t i = 0; i < _refusals.size(); ++i) {
        if (i > 0) refusals += ", ";
        refusals += _refusals[i].first + " " + std::to_string(_refusals[i].second);
    }
    lines.push_back(std::move(refusals));
    // The total is summed from the unrounded revenues, so it can differ from the sum of the
    // printed ones: three kinds at 0.00004 each print 0.0000, while the total prints 0.0001.
    lines.push_back("revenue: $" + FixedText(Revenue(), 4));
    return lines;
}

}  // namespace engine
