// The app-wide bar edge spacing, kept by the bar class.
#include "packages/navbar/NavBarSpacing.h"

#include "uikit/controls/UINavigationBar.h"

void NavBarSpacing::setDefaultEdgeSpacing(double points) {
    UINavigationBar::setDefaultItemEdgeSpacing(points);
}
double NavBarSpacing::defaultEdgeSpacing() {
    return UINavigationBar::defaultItemEdgeSpacing();
}
