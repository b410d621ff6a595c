// ParamEcf, the largest parameter table, in the order its columns are read.
#include "data/sql/kit/LeitoresParametros.h"

#include "core/config/classParamEcf.h"

namespace {

using E = TParamTabelaEcf;

// Copies the text columns through pairs of column name and pointer to member, so a new text
// setting needs one more pair here and its field in TParamTabelaEcf. Each pair also makes its
// column a requirement of the database: ParamEcf is a required table, and a column it lacks ends
// in the message that asks for the configuration program.
void LeTextos(const LinhaParametros& l, TParamTabelaEcf& e)
{
    // The order of the pairs decides what survives a failure. If RateiaFrete is not in the table,
    // the settings from EncerramentoRapido to ImpOrcFechado are already loaded, while RateiaFrete,
    // the pairs after it, the flags and the numbers keep their former values. AgruparVendas and
    // UsaPosto are kept as text and compared with "S" where they are used, so they belong in this
    // list and not among the flags.
    l.Textos(e, {
                    {"EncerramentoRapido", &E::EncerramentoRapido},
                    {"CdOperEcf", &E::CdOPerEcf},
                    {"CdOperImp", &E::CdOperImp},
                    {"TpDocRecPad", &E::TpDocRecPad},
                    {"ValidarEst", &E::ValidarEst},
                    {"AtualizaEst", &E::AtualizaEst},
                    {"HistCliBdServ", &E::HistCliBdServ},
                    {"ImpDadosCliente", &E::ImpDadosCliente},
                    {"FocoQuant", &E::FocoQuant},
                    {"DescontoItem", &E::DescontoItem},
                    {"DescontoFinal", &E::DescontoFinal},
                    {"SolicitaVendedor", &E::SolicitaVendedor},
                    {"SolicitaVendedor2", &E::SolicitaVendedor2},
                    {"ImpRelGerZ", &E::ImpRelGerZ},
                    {"ImpDocAuxVenda", &E::ImpDocAuxVenda},
                    {"ImportaPedido", &E::ImportaPedido},
                    {"ImportaComanda", &E::ImportaComanda},
                    {"ImportaOrcamento", &E::ImportaOrcamento},
                    {"ImpMSGDocAux", &E::ImpMSGDocAux},
                    {"AlterarCliente", &E::AlterarCliente},
                    {"AlterarPrazo", &E::AlterarPrazo},
                    {"AlterarDescAcre", &E::AlterarDescAcre},
                    {"LibClieBloqueado", &E::LibClieBloqueado},
                    {"PathCupomEmit", &E::PathCupomEmit},
                    {"MensagemFixa", &E::MensagemFixa},
                    {"MensagemFixa2", &E::MensagemFixa2},
                    {"MensagemFixa3", &E::MensagemFixa3},
                    {"ImpOrcFechado", &E::ImpOrcFechado},
                    {"RateiaFrete", &E::RateiaFrete},
                    {"PrioridadeEstoqueECF", &E::PrioridadeEstoqueECF},
                    {"UsarIcmsPedido", &E::UsarIcmsPedido},
                    {"GerarCXAPre", &E::GerarCXAPre},
                    {"AgruparVendas", &E::AgruparVendas},
                    {"CodServicoFrete", &E::CodServicoFrete},
                    {"UsaPosto", &E::UsaPosto},
                    {"GrupoCombustivel", &E::GrupoCombustivel},
                    {"CdOperLiqEcf", &E::CdOperLiqEcf},
                    {"IPCDL", &E::IPCDL},
                    {"OperCDL", &E::OperCDL},
                    {"SenhaCDL", &E::SenhaCDL},
                    {"AcessoCDL", &E::AcessoCDL},
                    {"ReimportaPedido", &E::ReimportaPedido},
                    {"ImprimeReferencia", &E::ImprimeReferencia},
                    {"GravaCliente", &E::GravaCliente},
                    {"CalculaJurosMedio", &E::CalculaJurosMedio},
                    {"ContaCxaLiq", &E::ContaCxaLiq},
                    {"PermiteTrocoCheque", &E::PermiteTrocoCheque},
                    {"ContaCxaTrocoCheque", &E::ContaCxaTrocoCheque},
                    {"ContaCxaPrazo", &E::ContaCxaPrazo},
                    {"TelefoneContato", &E::TelefoneContato},
                    {"ConvenioNovartis", &E::ConvenioNovartis},
                    {"ClienteChequeDevolvido", &E::ClienteChequeDevolvido},
                    {"GerarTrocoCredito", &E::GerarTrocoCredito},
                    {"CreditoTrocoCheque", &E::CreditoTrocoCheque},
                    {"TipoOperPedOriginal", &E::TipoOperPedOriginal},
                    {"Contacxsan", &E::Contacxsan},
                    {"Contacxsup", &E::Contacxsup},
                });
}

// Reads the flags in two batches, with the branch's price table between them. The branch query
// arrives as a callback, so this reader needs neither the connection nor the rest of the settings
// object.
void LeFlags(const LinhaParametros& l, TParamTabelaEcf& e, const std::function<void()>& leFilial)
{
    // UsaSistemaWeb closes this batch because the test below needs its new value.
    l.Flags(e, {
                   {"VendaSubsidio", &E::VendaSubsidio},
                   {"UsarNomeAdmNaFormaPagto", &E::UsarNomeAdmNaFormaPagto},
                   {"UsaConsCDL", &E::UsaConsCDL},
                   {"VendedorOperador", &E::VendedorOperador},
                   {"SincronizarVenda", &E::SincronizarVenda},
                   {"ImportaSomentePedidoFaturado", &E::ImportaSomentePedidoFaturado},
                   {"UsaSistemaWeb", &E::UsaSistemaWeb},
               });
    // A failure inside leFilial is not caught here. It leaves the second batch and all the numbers
    // unread, and is reported as a failure of ParamEcf. With the flag off the branch is not
    // queried, and Filiais.Tabela keeps the value it had.
    if (e.UsaSistemaWeb)
        leFilial();
    l.Flags(e, {
                   {"ExigeAberturaDia", &E::ExigeAberturaDia},
                   {"ExigeImportacaoDav", &E::ExigeImportacaoDav},
                   {"UsaCartaoNovartis", &E::UsaCartaoNovartis},
                   {"SolicitaConfirmacaoPesagem", &E::SolicitaConfirmacaoPesagem},
                   {"OrcVendaAssistida", &E::OrcVendaAssistida},
                   {"UtilizaPrecoFormaPgto", &E::UtilizaPrecoFormaPgto},
                   {"PrioridadeMensagemFixa", &E::PrioridadeMensagemFixa},
                   {"VenderSomenteCodBarra", &E::VenderSomenteCodBarra},
                   {"ImpNumMaqCupom", &E::ImpNumMaqCupom},
                   {"ImportaPedVlrLiquido", &E::ImportaPedVlrLiquido},
                   {"ControlaDoacoesEntidades", &E::ControlaDoacoesEntidades},
                   {"ImpAutRelGerencial", &E::ImpAutRelGerencial},
                   {"ImpAutDocAuxVenda", &E::ImpAutDocAuxVenda},
                   {"usacat52", &E::usacat52},
                   {"ImprimeGradeCupom", &E::ImprimeGradeCupom},
               });
}

// Reads the numeric and multi-line settings, after the texts and flags, so a failure here leaves
// both of those groups loaded.
void LeNumerosELinhas(const LinhaParametros& l, TParamTabelaEcf& e)
{
    l.Inteiros(e, {
                      {"CondImpCupomVinculado", &E::CondImpCupomVinculado},
                      {"ViasCupomVinculado", &E::ViasCupomVinculado},
                      {"TipoGerCupomEmit", &E::TipoGerCupomEmit},
                      {"NumeroViasRecibo", &E::NumeroViasRecibo},
                      {"PortaCDL", &E::PortaCDL},
                      {"TimeOutCDL", &E::TimeOutCDL},
                      {"Carencia", &E::Carencia},
                      {"TipoRelGerencial", &E::TipoRelGerencial},
                      {"TimerBuscaImpAut", &E::TimerBuscaImpAut},
                  });
    // Read through Numero and not in the integer batch above, so that a percentage with decimals
    // can be kept.
    e.PercDescontoMaximo = l.Numero("PercDescontoMaximo");
    // These two fields take their content as lines, so they go through Linhas and not through the
    // text pairs.
    e.DadosCupomVinculado = l.Linhas("DadosCupomVinculado");
    e.DadosClienteConfigManual = l.Linhas("DadosClienteConfigManual");
    // No setting is filled from these two columns; the calls only demand that the table has them.
    // Standing last, they can fail only after every other ParamEcf setting is loaded, but the
    // failure still counts as one of a required table.
    l.Exige("RelGerenPorItens");
    l.Exige("GeraReceberFarmaciaPop");
}

} // namespace

// Fills e in place, group by group, without undoing anything: when an exception leaves this
// function, e holds a mix of new and former values. The caller's Leitor::Le turns a database error
// into the message.
void LeParamEcf(const LinhaParametros& l, TParamTabelaEcf& e, const std::function<void()>& leFilial)
{
    LeTextos(l, e);
    LeFlags(l, e, leFilial);
    LeNumerosELinhas(l, e);
}
