#pragma once

#include "core/interfaces/classZuvImp.h"

// The demonstration printer ([IMPRESSORA] MARCA "DEMONSTRAÇÃO"). Its coupons count in
// VorpaneECF.Ini's [DEMO], as the base keeps them; its non-fiscal documents (readings,
// reports, cash in and out, cancellations, the vouchers linked to a coupon or to a
// settlement's receipt) take the next number of that counter too, as a printer's do, so
// each one is recorded under a key of its own.
class TZuvImpDemonstracao : public TZuvImp {
public:
    bool AbreCupom(const QString& cpfCnpjConsumidor) override;
    bool CancelaCupom() override;
    bool LeituraX() override;
    bool ReducaoZ() override;
    bool EmiteRecebimento(const TDadosRecebimento& dados, double valor) override;
    bool Sangria(double valor) override;
    bool Suprimento(double valor) override;
    bool AberturaDia(double valor) override;
    bool ImprimeRelatorioGerencial(const QStringList& linhas) override;
    bool ImprimeComprovanteTef(const QStringList& linhas) override;
    bool ImprimeRelatorioGerencialDuasVias(const QStringList& linhas, double valor) override;
    bool ImprimeVinculadoCartoes(TColCartoes& cartoes) override;
    bool ImprimeVinculadoCheques(TColCheques& cheques) override;
    bool ImprimeComprovantesVinculados(TColecaoCupom& comprovantes) override;
    bool ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas) override;
    bool ImprimeVinculadoReceber(const QStringList& linhasParcelas) override;
    // The last non-fiscal document's number; 0 while the last document is a coupon, whose
    // closing keeps the path it has always had here.
    int RetornaNumeroCOO() override;

private:
    bool Documento(bool impresso);
    static bool CupomAberto();

    int cooDocumento_ = 0;
};

// The demonstration printer in either form (this class, or the bare TZuvImp it builds on),
// whose grand total is always "0".
bool EhImpressoraDemonstracao(const TZuvImp& impressora);
