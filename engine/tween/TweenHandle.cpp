// Wobble engine — tween and sequence handles: thin forwards to their system.
#include "engine/tween/TweenHandle.h"

#include <limits>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// Kept equal to the callback and placement numbering inside TweenSystem.cpp.
enum : int { ON_START = 0, ON_UPDATE, ON_STEP_COMPLETE, ON_COMPLETE };
// Passed as plain ints to AddToSequence and AddCallback; a value that is neither APPEND nor JOIN
// is placed like INSERT.
enum : int { APPEND = 0, JOIN, INSERT };

}  // namespace

template <class Self>
Self TweenControls<Self>::SetDelay(float seconds) const {
    // A default-constructed handle has no system and stops here. A stale id passes this check and
    // is turned away by the system's generation lookup.
    if (_system) _system->SetDelay(_id, seconds);
    return Me();
}

template <class Self>
Self TweenControls<Self>::SetLoops(int loops, LoopType type) const {
    // Call this before the tween goes into a sequence: its span is measured when it is added, and
    // the system ignores later changes.
    if (_system) _system->SetLoops(_id, loops, type);
    return Me();
}

template <class Self>
Self TweenControls<Self>::SetRealTime(bool realTime) const {
    if (_system) _system->SetRealTime(_id, realTime);
    return Me();
}

template <class Self>
Self TweenControls<Self>::SetTarget(const Ref<Object>& target) const {
    // Only the target's id is kept by the system, so setting a target does not keep the object
    // alive.
    if (_system) _system->SetTarget(_id, target);
    return Me();
}

template <class Self>
Self TweenControls<Self>::OnStart(TweenCallback callback) const {
    // Replaces the callback set before, as each kind has one place per tween; an empty function
    // clears it.
    if (_system) _system->SetCallback(_id, ON_START, std::move(callback));
    return Me();
}

template <class Self>
Self TweenControls<Self>::OnUpdate(TweenCallback callback) const {
    if (_system) _system->SetCallback(_id, ON_UPDATE, std::move(callback));
    return Me();
}

template <class Self>
Self TweenControls<Self>::OnStepComplete(TweenCallback callback) const {
    if (_system) _system->SetCallback(_id, ON_STEP_COMPLETE, std::move(callback));
    return Me();
}

template <class Self>
Self TweenControls<Self>::OnComplete(TweenCallback callback) const {
    if (_system) _system->SetCallback(_id, ON_COMPLETE, std::move(callback));
    return Me();
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) const {
    // The record is only marked as ended here. Its slot is recycled at the end of a later or the
    // current Advance.
    if (_system) _system->KillOne(_id, complete);
}

template <class Self>
void TweenControls<Self>::Pause() const {
    if (_system) _system->SetPaused(_id, true);
}

template <class Self>
void TweenControls<Self>::Play() const {
    if (_system) _system->SetPaused(_id, false);
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
    // The id stops matching as soon as the tween ends, so inside OnComplete this already answers
    // false.
    return _system && _system->IsActive(_id);
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    return _system && _system->IsPlaying(_id);
}

template <class Self>
int TweenControls<Self>::CompletedLoops() const {
    // A stale handle answers 0, so the count has to be read before the tween ends, for example in
    // OnStepComplete.
    return _system ? _system->CompletedLoops(_id) : 0;
}

// The member templates are defined in this .cpp and the headers declare them extern, so these two
// lines emit the code that callers link to. Another handle type would need its own line.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

// --- Tween ---------------------------------------------------------------------------------

Tween Tween::SetEase(Ease ease) const {
    // NaN tells the system to use the curve's own default parameter; 0 could not serve as the mark
    // because it is a valid overshoot.
    if (_system) _system->SetEase(_id, ease, std::numeric_limits<float>::quiet_NaN(), 0.0f);
    return *this;
}

Tween Tween::SetEase(Ease ease, float overshoot) const {
    if (_system) _system->SetEase(_id, ease, overshoot, 0.0f);
    return *this;
}

Tween Tween::SetEase(Ease ease, float amplitude, float period) const {
    // The amplitude travels in the same parameter as the overshoot; the curve decides how it is
    // read.
    if (_system) _system->SetEase(_id, ease, amplitude, period);
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (_system) _system->SetRelative(_id, relative);
    return *this;
}

// --- Sequence ------------------------------------------------------------------------------

Sequence Sequence::Append(const Tween& tween) const {
    // Only the id is handed over. If the tween is already over, the system finds no record and the
    // timeline stays as it was.
    if (_system) _system->AddToSequence(_id, APPEND, 0.0f, tween.Id());
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    if (_system) _system->AddToSequence(_id, JOIN, 0.0f, tween.Id());
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) const {
    if (_system) _system->AddToSequence(_id, INSERT, atSeconds, tween.Id());
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    // The wait also becomes the item added last, so a following Join starts together with the wait
    // and not after it.
    if (_system) _system->AddInterval(_id, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(TweenCallback callback) const {
    if (_system) _system->AddCallback(_id, APPEND, 0.0f, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, TweenCallback callback) const {
    if (_system) _system->AddCallback(_id, INSERT, atSeconds, std::move(callback));
    return *this;
}

float Sequence::Duration() const {
    // Grows while items are added and leaves out the sequence's own delay and loops; a finished
    // sequence answers 0.
    return _system ? _system->SequenceDuration(_id) : 0.0f;
}

}  // namespace engine
