// Wobble engine — the trace: what happened, channel by channel, for tools that watch a run.
#include "engine/core/Trace.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

void ConsoleTraceSink(TraceChannel channel, std::string_view text) {
    const std::string_view name = TraceChannelName(channel);
    // The views need not end in a null, so each is printed with an explicit length.
    std::fprintf(stdout, "trace\t%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
}

TraceSink& CurrentSink() {
    // Built on first use, so a trace line written during static initialisation still finds a sink.
    static TraceSink sink = &ConsoleTraceSink;
    return sink;
}

constexpr unsigned CHANNEL_COUNT = static_cast<unsigned>(TraceChannel::Count);

}  // namespace

std::string_view TraceChannelName(TraceChannel channel) {
    switch (channel) {
        case TraceChannel::Bus:
            return "bus";
        case TraceChannel::Audio:
            return "audio";
        case TraceChannel::Haptics:
            return "haptics";
        case TraceChannel::Analytics:
            return "analytics";
        case TraceChannel::Scene:
            return "scene";
        case TraceChannel::Ui:
            return "ui";
        case TraceChannel::Ads:
            return "ads";
        case TraceChannel::Count:
            break;
    }
    return "?";
}

void Trace::Write(TraceChannel channel, std::string_view text) {
    // Checked here as well as in Emit, because Write can be called directly.
    if (!On(channel)) return;
    CurrentSink()(channel, text);
}

Trace::Mask Trace::SetEnabledChannels(Mask mask) {
    // Bits that belong to no channel are dropped. The exchange swaps the set in one step but,
    // being relaxed, orders no other memory, the sink included.
    return _enabled.exchange(mask & ALL, std::memory_order_relaxed);
}

TraceSink Trace::SetSink(TraceSink sink) {
    TraceSink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : TraceSink(&ConsoleTraceSink);
    return previous;
}

bool Trace::ParseChannels(std::string_view list, Mask& mask, std::string& error) {
    // The mask is cleared first and filled name by name, so after a failure it may hold the
    // channels parsed before the bad name.
    mask = 0;
    if (list == "all") {
        mask = ALL;
        return true;
    }
    // Each pass takes the name before the next comma: "bus,ads" sets bits 0 and 6, giving 65.
    // Names must match exactly, with no spaces trimmed, and a trailing comma leaves an empty name,
    // which is an error. "all" works only on its own.
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        unsigned found = CHANNEL_COUNT;
        for (unsigned c = 0; c < CHANNEL_COUNT; ++c)
            if (TraceChannelName(static_cast<TraceChannel>(c)) == name) found = c;
        if (found == CHANNEL_COUNT) {
            error = name.empty() ? "an empty channel name"
                                 : "unknown channel '" + std::string(name) + "'";
            error += " (expected all or a comma-separated list of " + ChannelNames() + ")";
            return false;
        }
        mask |= Bit(static_cast<TraceChannel>(found));
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

std::string Trace::ChannelNames() {
    std::string names;
    for (unsigned c = 0; c < CHANNEL_COUNT; ++c) {
        if (c) names += ", ";
        names += TraceChannelName(static_cast<TraceChannel>(c));
    }
    return names;
}

ScopedTraceCapture::ScopedTraceCapture(Trace::Mask mask) {
    // The sink holds a pointer to this object, which is why the capture cannot be copied and must
    // put the old sink back before it dies.
    _previousSink = Trace::SetSink([this](TraceChannel channel, std::string_view text) {
        _entries.push_back({channel, std::string(text)});
    });
    // Channels go on only after the sink is in place, so no newly enabled line reaches the
    // previous sink.
    _previousMask = Trace::SetEnabledChannels(mask);
}

ScopedTraceCapture::~ScopedTraceCapture() {
    // Undone in reverse order: the channels first, then the sink. Nested captures must end
    // innermost first, or one would restore a sink whose owner is gone.
    Trace::SetEnabledChannels(_previousMask);
    Trace::SetSink(std::move(_previousSink));
}

std::vector<std::string> ScopedTraceCapture::Texts(TraceChannel channel) const {
    std::vector<std::string> texts;
    for (const TraceEntry& e : _entries)
        if (e.channel == channel) texts.push_back(e.text);
    return texts;
}

bool ScopedTraceCapture::Contains(TraceChannel channel, std::string_view text) const {
    // Matches the whole text, not a part of it.
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const TraceEntry& e) { return e.channel == channel && e.text == text; });
}

}  // namespace engine
