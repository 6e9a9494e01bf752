// The system font library's one-time set-up, done on the calling thread before any Pango font map exists. Pango
// would otherwise set it up on a thread of its own and hand the result over through glib's locks, which a thread
// checker cannot see. Every drawing path over Pango calls it first; it is cheap after the first call. Any thread.
#pragma once

namespace uikit {
void setUpFontLibrary();
}
