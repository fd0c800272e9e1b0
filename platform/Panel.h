#pragma once

#include <QWidget>

namespace quorvel::platform {

// The class library's panel: a face in the button colour framed by an outer and an
// inner bevel, each one pixel wide. By default only the outer bevel shows, raised.
class Panel : public QWidget {
    Q_OBJECT

public:
    enum class Bevel { None, Lowered, Raised };

    explicit Panel(QWidget* parent = nullptr);

    void setBevelOuter(Bevel bevel);
    Bevel bevelOuter() const { return m_bevelOuter; }
    void setBevelInner(Bevel bevel);
    Bevel bevelInner() const { return m_bevelInner; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel m_bevelOuter = Bevel::Raised;
    Bevel m_bevelInner = Bevel::None;
};

} // namespace quorvel::platform
