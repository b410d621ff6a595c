#pragma once
// An amount of money in Brazilian Portuguese words, as receipts print it
// (1234,00 is "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS "). The blanks around the
// currency name are part of the printed form and are kept.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <stdexcept>

enum TTipoTexto { ttMaiuscula, ttMinuscula };

class ErroVlrExtenso : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words for an amount from 0 up to (not including) one trillion, cents rounded half
// away from zero; raises ErroVlrExtenso outside that.
QString ValorPorExtenso(double valor, const QString& moedaNoSingular = QStringLiteral("Real"),
                        const QString& moedaNoPlural = QStringLiteral("Reais"), TTipoTexto tipo = ttMaiuscula);

class TVlrExtenso {
public:
    TVlrExtenso();

    double Valor() const { return valor_; }
    // A negative amount raises "o Valor Deve ser maior ou igual a 0.00" and keeps the old one.
    void SetValor(double valor);
    const QString& MoedaNoSingular() const { return singular_; }
    void SetMoedaNoSingular(const QString& moeda);
    const QString& MoedaNoPlural() const { return plural_; }
    void SetMoedaNoPlural(const QString& moeda);
    TTipoTexto TipoDoTexto() const { return tipo_; }
    void SetTipoDoTexto(TTipoTexto tipo);
    // A label (any object with a "text" property) that always shows the words; it is
    // forgotten when it is destroyed.
    QObject* LabelAssociado() const { return label_; }
    void SetLabelAssociado(QObject* label);

    const QString& Texto() const { return texto_; }

private:
    void Recalcula();
    void Aplica(double valor);

    double valor_ = 0;
    QString singular_ = QStringLiteral("Real");
    QString plural_ = QStringLiteral("Reais");
    TTipoTexto tipo_ = ttMaiuscula;
    QPointer<QObject> label_;
    QString texto_;
};
