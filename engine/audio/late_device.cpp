/*
 * Hands out its own voice numbers and keeps an entry for each live voice, so callers can start,
 * change and end voices before a real device exists. Once open() has run, calls are also forwarded
 * under the device's own handle.
 */
#include "engine/audio/late_device.h"

#include <algorithm>
#include <utility>

namespace engine {

LateAudioDevice::LateAudioDevice(Opener opener) : opener_(opener) {}

const char* LateAudioDevice::name() const {
    return device_ ? device_->name() : "not open yet";
}

LateAudioDevice::Entry* LateAudioDevice::find(Voice voice) {
    auto found = std::find_if(voices_.begin(), voices_.end(),
                              [voice](const Entry& e) { return e.voice == voice; });
    return found == voices_.end() ? nullptr : &*found;
}

AudioBackend::Voice LateAudioDevice::start(const std::shared_ptr<const AudioClip>& clip, bool loop,
                                           float gain) {
    if (++last_ == 0) ++last_;  // 0 means "not taken"
    Entry entry{last_, 0, clip, loop, gain, false};
    // The device may return 0 here; the caller still gets a valid number and the entry simply
    // plays nowhere.
    if (device_) entry.played = device_->start(clip, loop, gain);
    voices_.push_back(std::move(entry));
    return last_;
}

void LateAudioDevice::setGain(Voice voice, float gain) {
    Entry* e = find(voice);
    if (!e) return;
    e->gain = gain;
    // A non-zero handle exists only after the device opened, so this check also guards against a
    // null device_.
    if (e->played) device_->setGain(e->played, gain);
}

void LateAudioDevice::setLooping(Voice voice, bool loop) {
    Entry* e = find(voice);
    if (!e) return;
    e->loop = loop;
    if (e->played) device_->setLooping(e->played, loop);
}

void LateAudioDevice::hold(Voice voice, bool held) {
    Entry* e = find(voice);
    if (!e) return;
    e->held = held;
    if (e->played) device_->hold(e->played, held);
}

void LateAudioDevice::end(Voice voice) {
    Entry* e = find(voice);
    if (!e) return;
    if (e->played) device_->end(e->played);
    voices_.erase(voices_.begin() + (e - voices_.data()));
}

void LateAudioDevice::open() {
    if (device_) return;
    device_ = opener_ ? opener_() : nullptr;
    if (!device_) device_ = std::make_unique<SilentBackend>();
    for (Entry& e : voices_) {
        // Skipped voices keep played at 0, so later calls change only their entry until end
        // removes it.
        if (!e.loop) continue;
        e.played = device_->start(e.clip, e.loop, e.gain);
        if (e.played && e.held) device_->hold(e.played, true);
    }
}

}  // namespace engine
