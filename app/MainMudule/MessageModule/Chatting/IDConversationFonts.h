// IDConversationFonts: the fonts the chat list and the conversation draw in (the system family at the sizes and
// weights their labels, rows and input bar use), made ready ahead so that the first chat opened does not sort
// font sets or load faces on the main thread.
//
// Main thread only (the text engine's state made ahead goes to the calling thread).
#pragma once

namespace IDConversationFonts {

// Starts making the main thread's text engine state ahead with these fonts (PangoTextEngine::prepareFontsAhead);
// the engine's first use on the main thread takes it over. Only while the current engine is the Pango engine; once
// per process, later calls do nothing.
void prepareAhead();

} // namespace IDConversationFonts
