#pragma once

#include <QWidget>

#include <array>

namespace qdx {

// The single-line diagram of the mimic display: mains source, mains breaker,
// load bus with its load, generator breaker and generator, with the four mimic
// lamps Test_Lamp(0..3) on it (0 mains normal, 1 mains on load, 2 generator
// normal, 3 generator on load). A breaker is drawn closed while its side is on
// load; conductors that carry voltage are drawn in colour. Painted as vectors,
// so it is sharp at any size and screen scale. An auto start module has no
// mains side: it is not drawn.
class MimicDiagram : public QWidget
{
    Q_OBJECT

public:
    explicit MimicDiagram(QWidget *parent = nullptr);

    void setLamps(const std::array<bool, 4> &lamps);
    bool lamp(int i) const { return i >= 0 && i < 4 && m_lamps[std::size_t(i)]; }
    void setMainsSideVisible(bool visible);
    bool mainsSideVisible() const { return m_mainsSide; }
    // Drawn pale while the lamps it shows are not live.
    void setFaded(bool faded);
    bool isFaded() const { return m_faded; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<bool, 4> m_lamps{};
    bool m_mainsSide = true;
    bool m_faded = false;
    QString m_mainsText, m_gensText, m_loadText, m_normalText, m_onLoadText;
};

} // namespace qdx
