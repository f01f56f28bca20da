#pragma once

namespace engine {

// Something that reports layout sizes for its object (a text, an image, a layout element, a
// layout group). A value below 0 means "no opinion"; among the components of one object the one
// with the highest priority that has an opinion wins, ties taking the largest value.
// The Calculate calls come first, children before parents, horizontal before vertical.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  virtual int layoutPriority() const { return 0; }
};

// Something that sets rect sizes and positions during a layout rebuild, horizontal first.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller that places its children (layout groups).
class ILayoutGroup : public ILayoutController {};

// A controller that sizes its own rect (content size fitter).
class ILayoutSelfController : public ILayoutController {};

// An object that layout groups leave out.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
