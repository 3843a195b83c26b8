%------------------------------------------------------------------------------
% File     : additive.p
% Domain   : Linear logic
% Problem  : A projection of a with: outside MLL
% Status   : Theorem
% Comments : Derivable in linear logic; the reader refuses the & at line 8, column 31.
%------------------------------------------------------------------------------
fof(projection, conjecture, a & b -o a).
