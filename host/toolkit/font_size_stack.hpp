// The font-size part of PushFont(font, size), which the 1.90 toolkit lacks:
// it draws the pushed font at the requested size by overriding the current
// font size until the matching PopFont. The toolkit's own font stack keeps the
// fonts; this keeps the size of each push so a PopFont returns to the size of
// the enclosing push.
//
// Used on the host's render thread only, for the one toolkit context.
#pragma once

struct ImFont;

namespace hostsim::font_size_stack {

// font null: the current font. size > 0: that size; otherwise the font's own
// size (as the 1.90 PushFont).
void push(ImFont *font, float size);
void pop();

// Forgets every push; called at the start of each toolkit frame.
void reset();

} // namespace hostsim::font_size_stack
