/*
 * Installs the closing's dialogs for the life of one object. Each member guards one opening of
 * Dialogos or DialogosFechamento and is built with an empty value. The constructor body then calls
 * RegistraDialogosFechamento, so registration happens once every guard exists. When the object
 * dies its members are destroyed too, which ends the registration without any call from the test.
 */
#pragma once
// Registers the closing's real dialogs for one test and puts back, at its end, whatever
// each opening held before, so later tests in the same run see their own doubles.
#include "closing/kit/FabricaDialogos.h"
#include "fabricas/forms/DialogosFechamento.h"

// Has to be a named object, a local of the test or a fixture member, that outlives the last dialog
// the test opens. A temporary would be destroyed at the end of its own statement, and its guards
// with it.
class DialogosFechamentoReais {
public:
    // The order matters: members are initialised before this body runs. If the registration ran
    // ahead of the guards, they would find the real dialogs already in place and keep those as the
    // earlier state.
    DialogosFechamentoReais() { RegistraDialogosFechamento(); }

private:
    // Takes the opening's own type, which each line below obtains with decltype, so a change in an
    // opening's signature needs no edit here.
    template <class D> using Guarda = TRegistroDialogo<D>;
    // Built before the constructor's body: each keeps the opening it found.
    Guarda<decltype(Dialogos::SenhaOperador)> senha_{Dialogos::SenhaOperador, {}};
    // The empty braces bring no dialog of their own; the real one arrives with the constructor
    // body.
    Guarda<decltype(Dialogos::ConfereSenhaLiberacao)> liberacao_{Dialogos::ConfereSenhaLiberacao, {}};
    Guarda<decltype(Dialogos::Encerramento)> encerramento_{Dialogos::Encerramento, {}};
    Guarda<decltype(DialogosFechamento::InformaDinheiro)> dinheiro_{DialogosFechamento::InformaDinheiro, {}};
    Guarda<decltype(DialogosFechamento::InformaTicket)> ticket_{DialogosFechamento::InformaTicket, {}};
    Guarda<decltype(DialogosFechamento::InformaCheques)> cheques_{DialogosFechamento::InformaCheques, {}};
    Guarda<decltype(DialogosFechamento::InformaCartoes)> cartoes_{DialogosFechamento::InformaCartoes, {}};
    Guarda<decltype(DialogosFechamento::InformaReceber)> receber_{DialogosFechamento::InformaReceber, {}};
    Guarda<decltype(DialogosFechamento::InformaFinanciamento)> financiamento_{DialogosFechamento::InformaFinanciamento,
                                                                              {}};
    Guarda<decltype(DialogosFechamento::InformaCreditos)> creditos_{DialogosFechamento::InformaCreditos, {}};
    Guarda<decltype(DialogosFechamento::InformaCartasFrete)> cartasFrete_{DialogosFechamento::InformaCartasFrete, {}};
    Guarda<decltype(DialogosFechamento::InformaChequesTroco)> chequesTroco_{DialogosFechamento::InformaChequesTroco,
                                                                            {}};
    Guarda<decltype(DialogosFechamento::InformaConvenios)> convenios_{DialogosFechamento::InformaConvenios, {}};
    Guarda<decltype(DialogosFechamento::InformaDescontoAcrescimo)> descAcre_{
        DialogosFechamento::InformaDescontoAcrescimo, {}};
    Guarda<decltype(DialogosFechamento::InformaDadosCliente)> dadosCliente_{DialogosFechamento::InformaDadosCliente,
                                                                            {}};
    // Members are destroyed in reverse order of declaration. Each guard names a different opening,
    // so their order among themselves does not matter and a new one can go anywhere in the list.
    Guarda<decltype(Dialogos::FuncoesEcf)> funcoes_{Dialogos::FuncoesEcf, {}};
    Guarda<decltype(DialogosFechamento::PerguntaMidia)> midia_{DialogosFechamento::PerguntaMidia, {}};
    Guarda<decltype(Dialogos::AberturaDia)> aberturaDia_{Dialogos::AberturaDia, {}};
    Guarda<decltype(Dialogos::SelecionaTurno)> turno_{Dialogos::SelecionaTurno, {}};
    Guarda<decltype(DialogosFechamento::OperacaoCaixa)> caixa_{DialogosFechamento::OperacaoCaixa, {}};
    Guarda<decltype(DialogosFechamento::CancelaItemAleatorio)> cancelaItem_{DialogosFechamento::CancelaItemAleatorio,
                                                                            {}};
    Guarda<decltype(DialogosFechamento::InformaValorAutenticacao)> autenticacao_{
        DialogosFechamento::InformaValorAutenticacao, {}};
    Guarda<decltype(DialogosFechamento::SelecionaOpcao)> opcao_{DialogosFechamento::SelecionaOpcao, {}};
    Guarda<decltype(DialogosFechamento::SelecionaFormaPagto)> formaPagto_{DialogosFechamento::SelecionaFormaPagto, {}};
    Guarda<decltype(Dialogos::PesquisaProduto)> pesquisaProduto_{Dialogos::PesquisaProduto, {}};
    Guarda<decltype(Dialogos::ConsultaPreco)> consultaPreco_{Dialogos::ConsultaPreco, {}};
    Guarda<decltype(Dialogos::PesquisaCliente)> pesquisaCliente_{Dialogos::PesquisaCliente, {}};
    Guarda<decltype(DialogosFechamento::PesquisaClienteEncerramento)> clienteEncerramento_{
        DialogosFechamento::PesquisaClienteEncerramento, {}};
    Guarda<decltype(Dialogos::SelecionaGrade)> grade_{Dialogos::SelecionaGrade, {}};
    Guarda<decltype(Dialogos::InformaSerial)> serial_{Dialogos::InformaSerial, {}};
    Guarda<decltype(DialogosFechamento::ConsultaReceber)> consultaReceber_{DialogosFechamento::ConsultaReceber, {}};
    Guarda<decltype(Dialogos::ImportaOrcamento)> importaOrcamento_{Dialogos::ImportaOrcamento, {}};
    Guarda<decltype(Dialogos::ImportaPedido)> importaPedido_{Dialogos::ImportaPedido, {}};
    Guarda<decltype(Dialogos::PesquisaOrcamento)> pesquisaOrcamento_{Dialogos::PesquisaOrcamento, {}};
    // A dialog added to RegistraDialogosFechamento needs its own guard in this list, because
    // nothing else in this class would put its opening back.
    Guarda<decltype(Dialogos::PesquisaPedido)> pesquisaPedido_{Dialogos::PesquisaPedido, {}};
};
