// The navigation-bar spacing setting: the gap between the outermost bar items and the screen's edges, app-wide,
// for every bar made from then on. Main thread only.
#pragma once

class NavBarSpacing {
public:
    static void setDefaultEdgeSpacing(double points);
    static double defaultEdgeSpacing();
};
