#include "fx/TapRecognizer.h"

namespace game {

void TapRecognizer::DoUpdate() {
    if (Pressed()) {
        if (tapInProgress) {
            OnTapGesture.Invoke(GestureState::InProgress, CurrentCoordinates());
        } else {
            tapInProgress = true;
            pressPos = CurrentCoordinates();
            OnTapGesture.Invoke(GestureState::Begin, pressPos);
        }
    }
    if (Released()) {
        releasePos = CurrentCoordinates();
        const bool far = (releasePos - pressPos).Magnitude() > tapFailThreshold;
        OnTapGesture.Invoke(far ? GestureState::Fail : GestureState::End, releasePos);
        tapInProgress = false;
    }
}

}  // namespace game
