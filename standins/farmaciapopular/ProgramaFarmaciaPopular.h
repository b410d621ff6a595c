#pragma once
// The outside Farmácia Popular program for tests: it watches the send folder one step at a
// time (from a test's timer, a thread or the farmpopsim program) and answers in the receive
// folder the way the real program does. A request under .CRIA is never taken; .EA, .EC and
// .EE are checked (record types, widths, CR LF), recorded and deleted, and after the
// scripted number of steps the reply is written whole (temporary name, rename).
//
// While it runs it keeps PRONTO.TXT in its own folder.
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <mutex>
#include <vector>

namespace farmpopsim {

enum class Resposta {
    Autoriza,         // "03" and one "04" per item, with the quantities scripted per EAN
    SoErro,           // "06" alone
    ErroAposItens,    // "03" and the "04"s, then "06"
    Nenhuma,          // the request is taken, no reply ever written
    EanDesconhecido,  // an extra "04" for an EAN the request did not carry
    NumeroMalformado, // the first "04" with a quantity that is no number
    RegistroCortado,  // the first "04" cut before the patient's share
};

struct Requisicao {
    QString arquivo; // the request's file name ("00000037.EA")
    QStringList linhas;
};

class ProgramaFarmaciaPopular {
public:
    ProgramaFarmaciaPopular(QString pastaEnvio, QString pastaRecebimento, QString pastaPronto);
    ~ProgramaFarmaciaPopular(); // PRONTO.TXT goes with it

    // PRONTO.TXT created or removed.
    void DefinePronto(bool pronto);
    // The next requests take these replies in order; the rest are answered normally.
    void Programa(Resposta resposta);
    // The reply is written this many steps after its request was taken (0: in the same step).
    void DefineAtraso(int passos);
    // Quantity authorised for an EAN; an EAN not scripted is authorised whole.
    void AutorizaQuantidade(const QString& ean, double quantidade);
    void DefineNomePaciente(const QString& nome);
    void DefineNumeroAutorizacao(const QString& numero);
    void DefineErro(const QString& texto); // the "06" text

    void Passo();

    std::vector<Requisicao> Requisicoes() const;
    QStringList Falhas() const;
    QString Registro() const;

    // The Ministry pays this share of each authorised unit's price, in cents rounded.
    static constexpr double kParcelaMinisterio = 0.9;

private:
    struct Pendente {
        QString nome;
        QStringList linhas;
        int passos = 0;
    };

    void Toma(const QString& nome);
    void Confere(const QString& nome, const QStringList& linhas);
    QStringList RespostaDe(const Pendente& p, Resposta tipo) const;
    QStringList ItensAutorizados(const QStringList& linhas) const;
    void Falha(const QString& texto);

    QString envio_;
    QString recebimento_;
    QString pronto_;
    mutable std::mutex mutex_;
    std::vector<Resposta> roteiro_;
    int atraso_ = 0;
    QMap<QString, double> autorizadas_;
    QString nome_ = QStringLiteral("JOSÉ DA CONCEIÇÃO ÁVILA");
    QString autorizacao_ = QStringLiteral("AUT20260001");
    QString erro_ = QStringLiteral("CPF DO PACIENTE NÃO CADASTRADO NO PROGRAMA");
    std::vector<Pendente> pendentes_;
    std::vector<Requisicao> requisicoes_;
    QStringList falhas_;
};

// "1.234,50": two decimals, "." between thousands, as the outside program writes amounts.
QString Valor(double valor);
// A quantity in the shortest Brazilian form ("2", "1,5").
QString Quantidade(double valor);

} // namespace farmpopsim
