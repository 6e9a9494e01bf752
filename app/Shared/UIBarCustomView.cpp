// The bar container's natural size.
#include "Shared/UIBarCustomView.h"

CGSize UIBarCustomView::intrinsicContentSize() const {
    return {90, 40};
}
