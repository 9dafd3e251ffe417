/*
 * Reads the screen's horizontal and vertical pixels per inch; a null window means the whole
 * screen.
 */
#include "ScreenScale.h"

#include "Handles.h"

namespace forms::win32 {

ScreenScale ScreenScale::OfScreen() {
  WindowDc screen(nullptr);
  return {GetDeviceCaps(screen.get(), LOGPIXELSX), GetDeviceCaps(screen.get(), LOGPIXELSY)};
}

}  // namespace forms::win32
