#include "MainMudule/MessageModule/Chatting/IDConversationFonts.h"

#include "foundation/Contract.h"
#include "foundation/RunLoop.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/PangoTextEngine.h"
#include "uikit/text/TextEngine.h"
#include "uikit/text/UIFont.h"

#include <vector>

namespace IDConversationFonts {

void prepareAhead() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (&TextEngine::current() != &TextEngine::pango())
        return; // tests of exact sizes draw with the fixed engine, which has nothing to make ready
    std::vector<UIFont> fonts;
    for (double size : {9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0, 17.0, 18.0, 35.0})
        fonts.push_back(UIFont::systemFontOfSize(size));
    for (double size : {12.0, 14.0, 15.0, 16.0, 17.0, 18.0})
        fonts.push_back(UIFont::boldSystemFontOfSize(size));
    // Chinese, Latin letters and figures, as a chat's text and times have them.
    PangoTextEngine::prepareFontsAhead(std::move(fonts), "明天上午十点到工地看瓷砖 OK 09:30",
                                       UIScreen::mainScreen().scale());
}

} // namespace IDConversationFonts
