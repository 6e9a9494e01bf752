// Forward declarations of the view layer's classes, for headers that only pass them around.
#pragma once

#include <memory>

// Gives incomplete types, enough to declare pointers, references and function parameters; code
// that reads members, takes a size or derives from one needs the full header.
class CAAnimation;
class CABasicAnimation;
class CAGradientLayer;
class CAKeyframeAnimation;
class CALayer;
class CAShapeLayer;
class CGContext;
class CGImage;
class CGPath;
class ConstraintMaker;
class LayoutEngine;
class LayoutSolver;
class MASConstraint;
class NSAttributedString;
class NSLayoutConstraint;
class NSTextAttachment;
class TextEngine;
class TextLayout;
class UIBarItem;
class UIButton;
class UIColor;
class UIControl;
class UIFont;
class UIImage;
class UIImageView;
class UILabel;
class UIResponder;
class UIScreen;
class UITableViewCell;
class UIView;
class UIWindow;
// These are defined with struct, and the keyword is kept the same here; each list is alphabetical.
struct CGAffineTransform;
struct CGPoint;
struct CGRect;
struct CGSize;
struct MASViewAttribute;
struct NSAttributes;
struct NSParagraphStyle;
struct UIEdgeInsets;

using UIImagePtr = std::shared_ptr<UIImage>;
