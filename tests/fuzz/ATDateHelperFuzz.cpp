// ATDateHelperFuzz: the timestamp reading of ATDateHelper (decimal seconds as servers send them) and every display
// text built from it.
//
// Input (FuzzedDataProvider): a format type and a weekday, then two timestamp texts.
// Properties: nothing crashes; a read time stays within +-1e14 s; every display text is well-formed UTF-8; a time is
// on the same day and month as itself.
#include "FuzzCheck.h"
#include "Shared/ATDateHelper.h"
#include "foundation/Utf16.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const long type = input.ConsumeIntegralInRange<long>(-1, 9);
    const long weekday = input.ConsumeIntegral<long>();
    const std::string first = input.ConsumeRandomLengthString(48);
    const std::string second = input.ConsumeRemainingBytesAsString();

    const NSDate date = ATDateHelper::dateFromTimestamp(first);
    FUZZ_CHECK(std::isfinite(date.timeIntervalSince1970) && std::fabs(date.timeIntervalSince1970) <= 1e14);

    for (const std::string& text :
         {ATDateHelper::dateWithTimestamp(first, type), ATDateHelper::dateForChineseWithTimestamp(first),
          ATDateHelper::cellDisplayTime(first), ATDateHelper::timeForActivityLuckyDisplay(first),
          ATDateHelper::timeForVideoCommentsListDisplay(first), ATDateHelper::orderDisplayTime(first),
          ATDateHelper::weekTranslateWithWeekday(weekday), ATDateHelper::commonDisplayTime(first, true),
          ATDateHelper::commonDisplayTime(first, false)}) {
        FUZZ_CHECK(Utf16::isValidUtf8(text));
    }
    FUZZ_CHECK(ATDateHelper::isSameDay(first, first));
    FUZZ_CHECK(ATDateHelper::isSameMonth(first, first));
    (void)ATDateHelper::isSameDay(first, second);
    (void)ATDateHelper::isSameMonth(first, second);
    return 0;
}
