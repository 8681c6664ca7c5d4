#pragma once

#include <QAbstractButton>
#include <QImage>

// A button whose label is drawn on a painted picture. A button that the
// screens enable and disable has a second, visibly greyed picture.
class PictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Picture { Plate, LeftArrow, RightArrow };
    explicit PictureButton(QWidget *parent = nullptr);
    void SetPicture(Picture picture) { m_picture = picture; update(); }
    void SetHasDisabledPicture(bool has) { m_hasDisabledPicture = has; update(); }
    bool HasDisabledPicture() const { return m_hasDisabledPicture; }
    // The picture as it would be drawn now.
    QImage Render() const;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Draw(QPainter &painter) const;
    Picture m_picture = Picture::Plate;
    bool m_hasDisabledPicture = false;
};
