// Wobble engine — registration of the UI module's component types.
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupWindow.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiTypes() {
    RegisterType<RectTransform>("RectTransform");
    RegisterType<Canvas>("Canvas");
    RegisterType<CanvasScaler>("CanvasScaler");
    RegisterType<CanvasGroup>("CanvasGroup");
    // Bases first, so that derived types find them when they declare their base.
    RegisterType<Graphic>("Graphic");
    RegisterType<Image>("Image");
    RegisterType<Text>("Text");
    RegisterType<Selectable>("Selectable");
    RegisterType<Button>("Button");
    RegisterType<Slider>("Slider");
    RegisterType<Toggle>("Toggle");
    RegisterType<Switch>("Switch");
    RegisterType<EventSystem>("EventSystem");
    RegisterType<PopupWindow>("PopupWindow");
}

}  // namespace engine
