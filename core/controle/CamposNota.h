#pragma once
// The fields of a note kept as one value of the settings file: "chave=valor&...", each value
// percent-encoded, so whatever the operator typed comes back as it was and one note may hold
// another's text as a value.
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

class TCamposNota {
public:
    TCamposNota() = default;
    explicit TCamposNota(const QString& texto)
    {
        for (const QString& par : texto.split(u'&', Qt::SkipEmptyParts))
            valores_.insert(par.section(u'=', 0, 0), QUrl::fromPercentEncoding(par.section(u'=', 1).toLatin1()));
    }
    void Poe(const QString& chave, const QString& valor)
    {
        partes_ << chave + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(valor));
    }
    QString Le(const QString& chave) const { return valores_.value(chave); }
    QString Texto() const { return partes_.join(u'&'); }

private:
    QStringList partes_;
    QMap<QString, QString> valores_;
};
