-- A quote and an order of the demo customer 00000002 (items 000001 and 000002, 30,00 and
-- 70,00 in the quote), and the settings that offer both imports in the functions menu.
-- The import test loads it; on a demo home made by scripts/demo-home.sh, with the till
-- closed:  isql-fb -user SYSDBA HOME/VORPANE.FDB -i tests/e2e/OrcamentoPedidoDemo.sql
UPDATE ParamEcf SET ImportaOrcamento = 'S', ImportaPedido = 'S', ImpOrcFechado = 'S';

INSERT INTO OrcCabe (CodEmpresa, codorc, codcliente, NomeCliente, dataorcamento, VENDATROCA, Frete, TotalOrcamento)
VALUES ('01', '00000007', '00000002', 'COMERCIO EXEMPLO LTDA', 'TODAY', 'V', 0, 100);
INSERT INTO OrcItem (CodEmpresa, CodOrc, Sequencia, CodProd, CodGrade, PrecoUnit, Quantidade, DescontoVlr, UnidadeSaida)
VALUES ('01', '00000007', 1, '000001', '0000', 30, 1, 0, 'UN');
INSERT INTO OrcItem (CodEmpresa, CodOrc, Sequencia, CodProd, CodGrade, PrecoUnit, Quantidade, DescontoVlr, UnidadeSaida)
VALUES ('01', '00000007', 2, '000002', '0000', 70, 1, 0, 'UN');

INSERT INTO PedidoC (CodEmpresa, TipoPedido, CodPedido, CodCliente, DataPedido, Faturado, TotalPedido)
VALUES ('01', '55', '00000123', '00000002', 'TODAY', 'S', 50);
INSERT INTO PedidoI (CodEmpresa, TipoPedido, CodPedido, CodCliente, CodProd, CodGrade, Quantidade, PrecoUnit,
                     DescontoVlr, UnidadeSaida)
VALUES ('01', '55', '00000123', '00000002', '000001', '0000', 1, 25, 0, 'UN');
INSERT INTO PedidoI (CodEmpresa, TipoPedido, CodPedido, CodCliente, CodProd, CodGrade, Quantidade, PrecoUnit,
                     DescontoVlr, UnidadeSaida)
VALUES ('01', '55', '00000123', '00000002', '000002', '0000', 1, 25, 0, 'UN');
