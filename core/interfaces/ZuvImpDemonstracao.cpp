/*
 * Gives a printer without hardware a document counter, kept in an INI file so that it outlasts the
 * program. Printing operations run in the base class first and pass their result through
 * Documento, which takes the next number only on success. cooDocumento_ holds the number of the
 * last document counted here and is what RetornaNumeroCOO answers. Opening a coupon resets it to
 * 0, and the management reports are refused while one is open.
 */
#include "core/interfaces/ZuvImpDemonstracao.h"

#include "core/config/Contexto.h"
#include "core/config/IControleVenda.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <typeinfo>

// Returns the print's own result, so callers can wrap the base call in it. A failed print leaves
// both the file and cooDocumento_ as they were.
bool TZuvImpDemonstracao::Documento(bool impresso)
{
    if (!impresso)
        return false;
    plataforma::WinIniFile ini(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
    const int ultimo = ini.ReadInteger(QStringLiteral("DEMO"), QStringLiteral("NUMEROCUPOM"), 1);
    // A stored 41 makes this document 42, written back as 000042; with no stored value the default
    // of 1 makes the first document 2.
    cooDocumento_ = ultimo + 1;
    ini.WriteString(QStringLiteral("DEMO"), QStringLiteral("NUMEROCUPOM"),
                    QStringLiteral("%1").arg(cooDocumento_, 6, 10, QLatin1Char('0')));
    // The next coupon reads the counter again and numbers itself after this document.
    cacheCOO.clear();
    return true;
}

bool TZuvImpDemonstracao::AbreCupom(const QString& cpfCnpjConsumidor)
{
    const bool aberto = TZuvImp::AbreCupom(cpfCnpjConsumidor);
    // A refused opening keeps the previous document's number.
    if (aberto)
        cooDocumento_ = 0;
    return aberto;
}

// Only the cancellation of a coupon already closed is a document of its own.
bool TZuvImpDemonstracao::CancelaCupom()
{
    // Read before the base call, because the choice below depends on the state the cancellation
    // found.
    const bool cupomAberto = CupomAberto();
    const bool cancelado = TZuvImp::CancelaCupom();
    return cupomAberto ? cancelado : Documento(cancelado);
}

bool TZuvImpDemonstracao::LeituraX()
{
    return Documento(TZuvImp::LeituraX());
}

bool TZuvImpDemonstracao::ReducaoZ()
{
    return Documento(TZuvImp::ReducaoZ());
}

bool TZuvImpDemonstracao::EmiteRecebimento(const TDadosRecebimento& dados, double valor)
{
    return Documento(TZuvImp::EmiteRecebimento(dados, valor));
}

bool TZuvImpDemonstracao::Sangria(double valor)
{
    return Documento(TZuvImp::Sangria(valor));
}

bool TZuvImpDemonstracao::Suprimento(double valor)
{
    return Documento(TZuvImp::Suprimento(valor));
}

bool TZuvImpDemonstracao::AberturaDia(double valor)
{
    return Documento(TZuvImp::AberturaDia(valor));
}

// A fiscal printer prints no management report inside an open coupon; printed here, it would
// take the next COO and the open coupon would then be looked for under that number.
bool TZuvImpDemonstracao::CupomAberto()
{
    // With no sale control present, no coupon counts as open.
    return ControleVenda() && ControleVenda()->GetCupomAberto();
}

bool TZuvImpDemonstracao::ImprimeRelatorioGerencial(const QStringList& linhas)
{
    // The test comes first: with a coupon open the base class is never called and no number is
    // used.
    return !CupomAberto() && Documento(TZuvImp::ImprimeRelatorioGerencial(linhas));
}

bool TZuvImpDemonstracao::ImprimeComprovanteTef(const QStringList& linhas)
{
    return Documento(TZuvImp::ImprimeComprovanteTef(linhas));
}

bool TZuvImpDemonstracao::ImprimeRelatorioGerencialDuasVias(const QStringList& linhas, double valor)
{
    // Both copies share one number, as Documento runs once per call.
    return !CupomAberto() && Documento(TZuvImp::ImprimeRelatorioGerencialDuasVias(linhas, valor));
}

bool TZuvImpDemonstracao::ImprimeVinculadoCartoes(TColCartoes& cartoes)
{
    // One number for the whole call, however many cards the collection holds.
    return Documento(TZuvImp::ImprimeVinculadoCartoes(cartoes));
}

bool TZuvImpDemonstracao::ImprimeVinculadoCheques(TColCheques& cheques)
{
    return Documento(TZuvImp::ImprimeVinculadoCheques(cheques));
}

bool TZuvImpDemonstracao::ImprimeComprovantesVinculados(TColecaoCupom& comprovantes)
{
    return Documento(TZuvImp::ImprimeComprovantesVinculados(comprovantes));
}

bool TZuvImpDemonstracao::ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas)
{
    return Documento(TZuvImp::ImprimeVinculadoRecebimento(dados, linhas));
}

bool TZuvImpDemonstracao::ImprimeVinculadoReceber(const QStringList& linhasParcelas)
{
    return Documento(TZuvImp::ImprimeVinculadoReceber(linhasParcelas));
}

int TZuvImpDemonstracao::RetornaNumeroCOO()
{
    return cooDocumento_;
}

bool EhImpressoraDemonstracao(const TZuvImp& impressora)
{
    // Compares exact runtime types, so a driver derived from TZuvImp does not match; a
    // dynamic_cast to the base would accept every driver.
    return typeid(impressora) == typeid(TZuvImpDemonstracao) || typeid(impressora) == typeid(TZuvImp);
}
