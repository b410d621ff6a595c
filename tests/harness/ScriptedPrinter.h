#pragma once
// A fiscal printer for tests: a paper roll of what was printed, counters that move as a
// real printer's do, and failures on demand. The sale operations run the shared checks of
// the printer interface first, as every real driver does.
#include "core/interfaces/classZuvImp.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>

class ScriptedPrinter : public TZuvImp {
public:
    struct ItemImpresso {
        int numero = 0;
        QString codigo;
        QString descricao;
        double quantidade = 0.0;
        double preco = 0.0;
        double desconto = 0.0;
        bool cancelado = false;
    };

    ScriptedPrinter();

    // The paper, one entry per printed document or line ("ABRE CUPOM 000042", "ITEM 001 ...").
    QStringList papel;
    QList<ItemImpresso> itens; // of the coupon open or last closed
    bool cupomAbertoNaImpressora = false;

    // Counters.
    int coo = 0;
    int ccf = 0;
    int gnf = 0;
    int grg = 0;
    int cdc = 0;
    qint64 grandeTotalCentavos = 0; // grows with every item sold, as a printer's GT does

    // Failures on demand.
    void Recusa(const QString& operacao, int enesimaChamada = 1); // answers false, prints nothing
    void Lanca(const QString& operacao, int enesimaChamada = 1);  // raises std::runtime_error
    bool gavetaAberta = false;
    int ocupadoPorConsultas = 0; // VerificaImprimindo answers true this many times
    bool serieDiferente = false;
    bool relogioDiferente = false;
    QString numeroSerie = QStringLiteral("SIM0000000000000001");
    int Chamadas(const QString& operacao) const { return chamadas_.value(operacao); }

    void RetornaCOO(QString& texto) override;
    void RetornaNumeroSerie(QString& texto) override;
    void RetornaGrandeTotal(QString& texto) override;
    bool VerificaSerie() override;
    bool VerificaDataHora() override;
    bool AbreCupom(const QString& cpfCnpjConsumidor) override;
    bool VendeItem() override;
    bool CancelaItem(int numeroItem) override;
    bool FechaCupom() override;
    bool CancelaCupom() override;
    bool ExisteCupomAberto() override;
    bool VerificaImprimindo() override;
    bool VerificaGaveta() override;
    bool LeituraX() override;
    bool ReducaoZ() override;
    bool Sangria(double valor) override;
    bool Suprimento(double valor) override;
    bool ImprimeRelatorioGerencial(const QStringList& linhas) override;
    bool ImprimeComprovanteTef(const QStringList& linhas) override;
    bool ImprimeVinculadoCartoes(TColCartoes& cartoes) override;
    bool ImprimeComprovantesVinculados(TColecaoCupom& comprovantes) override;
    bool EmiteRecebimento(const TDadosRecebimento& dados, double valor) override;
    bool AberturaDia(double valor) override;
    int RetornaGRG() override { return grg; }
    int RetornaCDC() override { return cdc; }
    int RetornaNumeroCOO() override { return coo; }
    int RetornaCCF() override { return ccf; }
    int RetornaGNF() override { return gnf; }

private:
    // Counts the call; false when it is to be refused, raises when it is to raise.
    bool Permite(const QString& operacao);
    bool DocumentoNaoFiscal(const QString& titulo, const QStringList& linhas = {});
    // A linked voucher (credit or debit voucher): counts in COO, GNF and CDC.
    bool Vinculado(const QString& titulo, const QStringList& linhas);

    QMap<QString, int> recusas_;
    QMap<QString, int> lancamentos_;
    QMap<QString, int> chamadas_;
};
