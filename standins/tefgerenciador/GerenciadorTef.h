#pragma once
// A TEF manager for tests: it serves one manager's REQ and RESP folders the way the real
// programs do, one step at a time, so a test drives it from the client's wait timer, a
// thread, or the tefsim program. Each step takes INTPOS.001 from REQ once it is whole
// (ends with its 999 line), deletes it, creates RESP\INTPOS.STS and, for CRT, CHQ, CNC,
// ADM and PAG, writes RESP\INTPOS.001 whole (temporary name, rename) as its scenario says;
// CNF and NCN are recorded, nothing written.
//
// It records every request it took and flags what a sound client never does: a request
// not whole, a transaction while an approved one awaits CNF or NCN, a CNF or NCN whose 001
// is not the response's plus one or that lacks a field the response carried.
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace tefsim {

enum class Cenario {
    Aprova,             // every field the till reads, quoted and bare receipt lines, accents
    Recusa,             // 009 not 0
    RecusaTexto,        // 009 not a number
    SemResposta,        // STS, then nothing until RespondeAtrasada
    OutraIdentificacao, // a response for another id first, then the right one
    OutrosZeros,        // 001 with no zero padding
    SemIdentificacao,   // a whole response without 001 first, then the right one
    SemComprovante,     // approved, 028 = 0
    LinhaSemIgual,      // a line without " = " among the fields
    CampoNaoNumerico,   // a field number that is not a number, 003 "12x"
    ContagemAlem,       // 028 counting past the end of the file
    Cortada,            // the response first cut before its 999 line, whole two steps later
};
// The scenario's name in a scenario file ("aprova", "recusa", ...).
std::optional<Cenario> CenarioPorNome(const QString& nome);

struct Requisicao {
    QString operacao;
    QString texto;
    QMap<QString, QString> campos; // "001-000" -> value
};

class GerenciadorTef {
public:
    GerenciadorTef(QString pastaRequisicao, QString pastaResposta);

    // The next transaction requests take these scenarios in order; the rest are approved.
    void Programa(Cenario cenario);
    // The next request stays in REQ for this many steps before it is taken.
    void AtrasaTomada(int passos);
    // A stopped manager does nothing at all.
    void DefineParado(bool parado);
    // Writes the response a SemResposta scenario held back.
    void RespondeAtrasada();
    // The 030 text of approvals ("TRANSACAO APROVADA" unless changed).
    void DefineMensagem(const QString& mensagem);

    void Passo();

    std::vector<Requisicao> Requisicoes() const;
    QStringList Operacoes() const;
    QStringList Falhas() const;
    // Requests and faults as text, the way tefsim keeps them in its record file.
    QString Registro() const;

private:
    struct Aprovada {
        QString identificacao;
        QMap<QString, QString> copiados; // fields a CNF or NCN must carry back
    };

    bool TomaRequisicao();
    void Responde(const Requisicao& r);
    void ConfereConfirmacao(const Requisicao& r);
    QStringList Resposta(const Requisicao& r, Cenario c) const;
    void Grava(const QString& nome, const QStringList& linhas, bool inteiro = true);
    void Falha(const QString& texto);

    QString requisicao_;
    QString resposta_;
    mutable std::mutex mutex_;
    std::deque<Cenario> cenarios_;
    int atraso_ = 0;
    bool parado_ = false;
    QString mensagem_ = QStringLiteral("TRANSACAO APROVADA");
    QString ultimaIncompleta_;
    std::deque<QStringList> respostasSeguintes_; // written once the previous one was removed
    QStringList atrasada_;
    QStringList cortada_;
    int passosCortada_ = 0;
    std::optional<Aprovada> aguardando_;
    std::vector<Requisicao> requisicoes_;
    QStringList falhas_;
};

// Reads a record file written by tefsim back into requests and faults.
std::vector<Requisicao> LeRegistro(const QString& registro, QStringList* falhas = nullptr);

// Runs the lines of a scenario file on the manager: "parado", "atraso <steps>",
// "mensagem <030 text>" or a scenario name. Answers the lines it could not read.
QStringList AplicaCenarios(GerenciadorTef& g, const QStringList& linhas);

} // namespace tefsim
