#pragma once
// Finds a control of a form by its objectName. A missing control, or one of another class,
// throws an error naming it and the form, which fails the test that asked for it.
#include <QtCore/QString>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

QWidget* FindControlWidget(QWidget* form, const QString& nome, const char* classe);

template <class T> T* FindControl(QWidget* form, const QString& nome)
{
    return static_cast<T*>(FindControlWidget(form, nome, T::staticMetaObject.className()));
}

// The text of the form's line edit of that name.
inline QString TextoCampo(QWidget* form, const char* nome)
{
    return FindControl<QLineEdit>(form, QLatin1String(nome))->text();
}
