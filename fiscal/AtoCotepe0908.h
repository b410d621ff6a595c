#pragma once
// The file of the shop's sales of a period in "|"-separated registers: the company
// (block 0), the exit invoices and one fiscal printer's days (block C), the inventory
// (block H) and the count of every register (block 9). The lines are built in memory and
// reach disk only whole and signed. Every count comes from the lines actually written, so
// the closing registers of each block and the table of block 9 always agree with the file.
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TDmPdvFisc;
class TEmpresa;

namespace fiscal {

struct PeriodoAtoCotepe {
    QDate inicio, fim;
    QString modelo;   // the printer model of the settings
    QString numSerie; // the connected printer's serial: its Z reductions
    QString numEcf;   // its ECF number: the machine its coupons were recorded under
};

struct ContagemRegistro {
    QString Registro;
    int Quantidade = 0;
};

// The steps of the build the gauge counts.
inline constexpr int kPassosAtoCotepe = 18;

class TAtoCotepe0908 {
public:
    // `passo` is told each finished step (1 to kPassosAtoCotepe).
    TAtoCotepe0908(TDmPdvFisc& dm, const TEmpresa& empresa, std::function<void(int)> passo = {});

    // Every line of the file, in order; raises std::exception on any failure of the
    // database or of a value that is not a number where one is due.
    QStringList Gera(const PeriodoAtoCotepe& periodo);

    // Rows in the order the registers first appeared.
    const QList<ContagemRegistro>& CdsContReg() const { return contagem_; }
    void AtualizaRegistro(const QString& registro, int quantidade);

private:
    void Linha(const QString& registro, const QStringList& campos);
    void Passo();
    void Bloco0();
    void NotasSaida();
    void Dia(const QDate& dia);
    void Totalizadores(const QString& dia);
    void Cupons(const QString& dia);
    void BlocoC();
    void BlocoH();
    void Bloco9();
    int LinhasDoBloco(QChar bloco) const;

    TDmPdvFisc& dm_;
    const TEmpresa& empresa_;
    std::function<void(int)> passo_;
    PeriodoAtoCotepe p_;
    QString ini_, fim_; // the period as the dialog's texts
    QStringList linhas_;
    QList<ContagemRegistro> contagem_;
    int passos_ = 0;
};

// Writes the lines with CR LF and the EAD line, in code page 1252, through a temporary file
// beside `caminho`; raises ErroArquivoFiscal naming the file, leaving no file, on failure.
void GravaAtoCotepe(const QStringList& linhas, const QString& caminho);

} // namespace fiscal
