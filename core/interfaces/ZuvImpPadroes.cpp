// The answers of the demonstration printer that need no state: success for every sale
// operation, nothing printed, empty counters.
#include "core/interfaces/classZuvImp.h"

#include "core/config/classDadosReducaoZ.h"

// Clearing the caller's text matters: a QString reused from an earlier call would otherwise keep
// its old value and pass for an answer. The text getters below follow the same rule.
void TZuvImp::RetornaCRO(QString& texto)
{
    texto.clear();
}

void TZuvImp::RetornaNumeroECF(QString& texto)
{
    texto.clear();
}

void TZuvImp::RetornaSubstituicoesProprietario(QString& texto)
{
    texto.clear();
}

void TZuvImp::RetornaVersaoFirmware(QString& texto)
{
    texto.clear();
}

void TZuvImp::RetornaDataSoftwareBasico(QString& texto)
{
    texto.clear();
}

void TZuvImp::RetornaHoraSoftwareBasico(QString& texto)
{
    texto.clear();
}

void TZuvImp::RetornaMFAdicional(QString& texto)
{
    texto.clear();
}

void TZuvImp::RetornaNumeroSerie(QString& texto)
{
    texto.clear();
}

void TZuvImp::RetornaDataUltimaReducao(QString& texto)
{
    texto.clear();
}

void TZuvImp::RetornaHoraUltimaReducao(QString& texto)
{
    texto.clear();
}

void TZuvImp::RetornaDataMovimentoUltimaReducao(QString& texto)
{
    texto.clear();
}

// ConfereAberturaCupom and ValidaImpressora stop on false here, so true lets a sale go on without
// a device to identify.
bool TZuvImp::VerificaSerie()
{
    return true;
}

bool TZuvImp::VerificaDataHora()
{
    return true;
}

bool TZuvImp::VerificaPapel()
{
    return true;
}

void TZuvImp::RetornaCRZ(QString& texto)
{
    texto.clear();
}

// CarregaDll is virtual but not pure, so it needs a body even where there is no library to load.
void TZuvImp::CarregaDll() {}

bool TZuvImp::PreparaOperacao()
{
    return true;
}

bool TZuvImp::VendeItem()
{
    return true;
}

// The FechaCupom(bool) overload sets vinculadosAposCupom and then dispatches here; this body
// ignores the flag.
bool TZuvImp::FechaCupom()
{
    return true;
}

// This is a question about state, not a success flag: false means no printing is under way.
bool TZuvImp::VerificaImprimindo()
{
    return false;
}

bool TZuvImp::CancelaItem(int)
{
    return true;
}

bool TZuvImp::LeituraX()
{
    return true;
}

bool TZuvImp::ReducaoZ()
{
    return true;
}

bool TZuvImp::Autentica(double)
{
    return true;
}

bool TZuvImp::EmiteRecebimento(const TDadosRecebimento&, double)
{
    return true;
}

bool TZuvImp::AbreGaveta()
{
    return true;
}

bool TZuvImp::AlternaHorarioVerao()
{
    return true;
}

bool TZuvImp::ImprimeVinculadoCartoes(TColCartoes&)
{
    return true;
}

bool TZuvImp::ImprimeVinculadoCheques(TColCheques&)
{
    return true;
}

bool TZuvImp::Sangria(double)
{
    return true;
}

bool TZuvImp::Suprimento(double)
{
    return true;
}

// False keeps a withdrawal or supply from being listed with a cash payment, since no receipt was
// paid in cash.
bool TZuvImp::CaixaPagoEmDinheiro(const QString&)
{
    return false;
}

bool TZuvImp::AberturaDia(double)
{
    return true;
}

bool TZuvImp::VerificaGaveta()
{
    return false;
}

bool TZuvImp::ImprimeRelatorioGerencial(const QStringList&)
{
    return true;
}

bool TZuvImp::ImprimeComprovanteTef(const QStringList&)
{
    return true;
}

// Callers must test the pointer before reading lines: null means there is no reading, which
// differs from an empty list.
std::unique_ptr<QStringList> TZuvImp::LeituraMemoriaFiscalReducao(const QString&, const QString&, bool)
{
    return nullptr;
}

std::unique_ptr<QStringList> TZuvImp::LeituraMemoriaFiscalData(bool, const QDate&, const QDate&)
{
    return nullptr;
}

bool TZuvImp::ImprimeVinculadoReceber(const QStringList&)
{
    return true;
}

void TZuvImp::ImprimeVinculadoCreditoTroco(const QStringList&) {}

void TZuvImp::EncerraAutenticacao() {}

bool TZuvImp::ImprimeCheque(const QString&, double, const QDate&, const QString&, const QString&, const QString&)
{
    return true;
}

// The answer is true whatever the sale state; ExisteCupomAberto is the method that consults the
// sale control.
bool TZuvImp::VerificaCupomAberto()
{
    return true;
}

// Null agrees with LeDadosReducaoZ, whose base value is false.
std::unique_ptr<TDadosReducaoZ> TZuvImp::RetornaDadosReducaoZ()
{
    return nullptr;
}

bool TZuvImp::GeraSintegra(int, const QString&)
{
    return true;
}

void TZuvImp::RetornaVersaoDll(QString& texto)
{
    texto.clear();
}

bool TZuvImp::FechaComprovantesPendentes()
{
    return true;
}

bool TZuvImp::ImprimeVinculadoRecebimento(const TDadosRecebimento&, const QStringList&)
{
    return true;
}

void TZuvImp::IdentificaAplicativo(const QString&) {}

// Any amount passes, zero and negative ones included; a limit has to come from an override.
bool TZuvImp::ValidaValorSangria(double)
{
    return true;
}

bool TZuvImp::ImprimeComprovantesVinculados(TColecaoCupom&)
{
    return true;
}

int TZuvImp::RetornaGRG()
{
    return 0;
}

int TZuvImp::RetornaCDC()
{
    return 0;
}

// This does not look at cacheCOO. The coupon counter as text comes from RetornaCOO.
int TZuvImp::RetornaNumeroCOO()
{
    return 0;
}

int TZuvImp::RetornaCCF()
{
    return 0;
}

int TZuvImp::RetornaGNF()
{
    return 0;
}

// An empty initialiser gives a null QDate, so isValid() is false and callers can tell it from a
// real day.
QDate TZuvImp::RetornaDataUltimoDocumento()
{
    return {};
}

void TZuvImp::RetornaHoraUltimoDocumento(QString& texto)
{
    texto.clear();
}

bool TZuvImp::ImprimeRelatorioGerencialDuasVias(const QStringList&, double)
{
    return true;
}

// False comes back without a message, unlike the MFD generators, which tell the operator that the
// function is not supported.
bool TZuvImp::GeraArquivoCat52(const QString&)
{
    return false;
}

bool TZuvImp::VerificaReducaoZPendente()
{
    return false;
}
