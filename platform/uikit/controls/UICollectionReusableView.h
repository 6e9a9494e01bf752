// A view a collection view hands out and takes back for reuse (cells, headers, footers): its reuse identifier
// and the prepareForReuse hook. Main thread only.
#pragma once

#include "uikit/views/UIView.h"

#include <string>

class UICollectionReusableView : public UIView {
public:
    explicit UICollectionReusableView(const std::string& reuseIdentifier = "") : reuseIdentifier_(reuseIdentifier) {}
    const char* className() const override { return "UICollectionReusableView"; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    virtual void prepareForReuse() {}

private:
    std::string reuseIdentifier_;
};
