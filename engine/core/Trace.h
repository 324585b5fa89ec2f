// Wobble engine — the trace: what happened, channel by channel, for tools that watch a run.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The channels of the trace. A channel is one kind of happening; the command line turns
/// channels on by their names ("bus", "audio", ...). To add one: a value here (before Count),
/// its name in TraceChannelName, and `Trace::Emit` calls where the happening is.
enum class TraceChannel : std::uint8_t {
    Bus,        ///< every publication on the game event bus, with its arguments
    Audio,      ///< every clip played, with its source; every mute change
    Haptics,    ///< every impact requested, every stop and switch change
    Analytics,  ///< every analytics event, with its name and value
    Scene,      ///< scene loads, instantiations, destructions of object trees
    Ui,         ///< the game's user interface
    Ads,        ///< the ad managers and the ad services
    Count
};

/// "bus", "audio", "haptics", "analytics", "scene", "ui", "ads".
std::string_view TraceChannelName(TraceChannel channel);

/// Receives every line of a channel that is on, synchronously, in the order things happen.
using TraceSink = std::function<void(TraceChannel channel, std::string_view text)>;

/// The trace: a part of the log, process-wide for the same reason (it is written from
/// components, plain classes and the static bus alike). Every channel is off until the
/// application (or a test) turns it on. A channel that is off costs one relaxed atomic load at
/// the call site: `Emit` builds its text only when the channel is on, so nothing is formatted
/// or allocated for a channel nobody listens to.
///
///   Trace::Emit(TraceChannel::Audio, [&] { return "play " + clip + " on " + source.Path(); });
class Trace {
public:
    using Mask = std::uint32_t;
    static constexpr Mask ALL = (Mask{1} << static_cast<unsigned>(TraceChannel::Count)) - 1;

    static constexpr Mask Bit(TraceChannel channel) {
        return Mask{1} << static_cast<unsigned>(channel);
    }
    static bool On(TraceChannel channel) {
        return (_enabled.load(std::memory_order_relaxed) & Bit(channel)) != 0;
    }

    /// Writes `text` on `channel` when the channel is on. Prefer Emit where the text costs
    /// anything to build.
    static void Write(TraceChannel channel, std::string_view text);

    /// Builds the text (`makeText()`, anything convertible to std::string_view) and writes it,
    /// only when the channel is on.
    template <class MakeText>
    static void Emit(TraceChannel channel, MakeText&& makeText) {
        if (On(channel)) Write(channel, makeText());
    }

    static Mask EnabledChannels() { return _enabled.load(std::memory_order_relaxed); }
    /// Turns on exactly the channels of `mask` and returns the previous set.
    static Mask SetEnabledChannels(Mask mask);

    /// Installs `sink` and returns the previous one. An empty sink restores the console sink,
    /// which writes "trace<TAB>channel: text" lines to standard output.
    static TraceSink SetSink(TraceSink sink);

    /// Parses a comma-separated list of channel names, or "all". False with the reason for an
    /// empty list or an unknown name.
    static bool ParseChannels(std::string_view list, Mask& mask, std::string& error);
    /// "bus, audio, ..." : every channel name, for help and error texts.
    static std::string ChannelNames();

private:
    static inline std::atomic<Mask> _enabled{0};
};

/// Turns on exactly the channels of `mask` for its lifetime (a host run, a test).
class ScopedTraceChannels {
public:
    explicit ScopedTraceChannels(Trace::Mask mask) : _previous(Trace::SetEnabledChannels(mask)) {}
    ~ScopedTraceChannels() { Trace::SetEnabledChannels(_previous); }
    ScopedTraceChannels(const ScopedTraceChannels&) = delete;
    ScopedTraceChannels& operator=(const ScopedTraceChannels&) = delete;

private:
    Trace::Mask _previous;
};

/// One captured trace line.
struct TraceEntry {
    TraceChannel channel;
    std::string text;
    bool operator==(const TraceEntry&) const = default;
};

/// Turns on the channels of `mask` and captures their lines for its lifetime; restores the
/// previous channels and sink after. Tests assert on exact lines with it.
class ScopedTraceCapture {
public:
    explicit ScopedTraceCapture(Trace::Mask mask = Trace::ALL);
    ~ScopedTraceCapture();
    ScopedTraceCapture(const ScopedTraceCapture&) = delete;
    ScopedTraceCapture& operator=(const ScopedTraceCapture&) = delete;

    const std::vector<TraceEntry>& Entries() const { return _entries; }
    /// The texts of `channel`, in order.
    std::vector<std::string> Texts(TraceChannel channel) const;
    bool Contains(TraceChannel channel, std::string_view text) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<TraceEntry> _entries;
    TraceSink _previousSink;
    Trace::Mask _previousMask;
};

}  // namespace engine
