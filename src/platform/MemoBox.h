#pragma once

#include "data/FieldBinding.h"

#include <QPlainTextEdit>
#include <QString>

// A multi-line text box with a vertical scroll bar.
class MemoBox : public QPlainTextEdit, public FieldBinding
{
    Q_OBJECT
public:
    explicit MemoBox(QWidget *parent = nullptr);
    QString Text() const { return m_text; }
    void SetText(const QString &text);
    // Replaces the text so that the user's Undo brings the old text back.
    void ReplaceTextUndoably(const QString &text);
    void SetLocked(bool locked) { setReadOnly(locked); }
    void SetHorizontalScrollBar(bool on);

signals:
    void Change();

protected:
    QString BoundText() const override { return m_text; }
    void ShowBoundText(const QString &text) override;
    // A paste or drop puts the clipboard's plain text in exactly, and
    // nothing at all when the clipboard holds no text.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void ContentsChanged();
    // Where the document's position falls in the text: the document holds
    // each line break (CR LF, a lone CR, LF) as one character.
    qsizetype TextIndex(int position) const;
    QString m_text;
    const QString *m_settingText = nullptr; // the text code is setting now
    bool m_fromCursor = false;
    // The texts before and after the last undoable replacement, exactly:
    // the document's Undo and Redo bring back only what they showed.
    QString m_beforeReplacement;
    QString m_replacement;
    bool m_replaced = false;
};
