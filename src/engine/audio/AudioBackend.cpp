#include "engine/audio/AudioBackend.h"

#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

namespace {

std::unique_ptr<AudioBackend>& Slot() {
    // Never destroyed: sources torn down at exit still reach a backend.
    static auto* slot =
        new std::unique_ptr<AudioBackend>(std::make_unique<RecordingAudioBackend>());
    return *slot;
}

}  // namespace

AudioBackend& AudioBackend::Current() {
    return *Slot();
}

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    Slot() = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

RecordingAudioBackend* AudioBackend::Recording() {
    return dynamic_cast<RecordingAudioBackend*>(Slot().get());
}

}  // namespace engine
